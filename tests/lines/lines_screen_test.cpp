// The line, concentrator, module, ID and option screens as a person uses
// them: lines_demo opens them for one board inside the emulated root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_harness.h"

using namespace screentest;

namespace {

std::string conc(const char *type, const char *connect, int speed, int ports, char id, const std::string &mods = "")
{
    return std::string("\t\tconc ") + type + "\n\t\t\tconnect " + connect + "\n\t\t\tspeed " + std::to_string(speed) +
        "\n\t\t\tnports " + std::to_string(ports) + "\n\t\t\tid " + id + "\n" + mods;
}
std::string module(const char *type, int ports, char id)
{
    return std::string("\t\t\tmodule ") + type + "\n\t\t\t\tnports " + std::to_string(ports) + "\n\t\t\t\tid " + id +
        "\n";
}
std::string line(int n, const char *cable, int speed, const std::string &concs)
{
    return "\tline " + std::to_string(n) + "\n\t\tcable " + cable + "\n\t\tspeed " + std::to_string(speed) + "\n" +
        concs;
}
std::string board(const char *type, const char *method, const std::string &body, const char *status = "No")
{
    return std::string("board\t") + type + "\n\tio 0x108\n\tmem 0x000D0000\n\tmethod " + method + "\n\tstatus " +
        status + "\n" + body;
}
std::string config(const std::string &boards)
{
    return "config_begin\n" + boards + "ttyname tty\ncuname cu\nprname pr\nmajor 0\naltpin 0\nconfig_end\n";
}
std::string kz(const char *method, int n1 = 1, int n2 = 1, const char *type = "Nurv_K/Z_(ISA)")
{
    std::string l1, l2;
    for (int i = 0; i < n1; i++)
        l1 += conc("kz", "8W/Direct", 14, 16, static_cast<char>('a' + i));
    for (int i = 0; i < n2; i++)
        l2 += conc("kz", "8W/Direct", 14, 16, static_cast<char>('j' + i));
    return board(type, method, line(0, "8W/Direct", 14, l1) + line(1, "8W/Direct", 14, l2));
}

class LineScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!is_root())
            GTEST_SKIP() << "screen tests run the programs in an emulated root (needs root)";
    }
    // Starts lines_demo for board N of the configuration and waits for `title`.
    std::unique_ptr<Session> start(
        const std::string &name, const std::string &conf, int n, const char *title, std::vector<std::string> flags = {})
    {
        Options o;
        o.state_dir = fresh_state("lines-" + name);
        state = o.state_dir;
        write_upper(o.state_dir, "/etc/nurv/vexa/vexaconf", conf);
        std::vector<std::string> argv = {LINES_DEMO};
        argv.insert(argv.end(), flags.begin(), flags.end());
        argv.push_back("/etc/nurv/vexa/vexaconf");
        argv.push_back(std::to_string(n));
        auto s = std::make_unique<Session>(o, argv);
        EXPECT_TRUE(s->wait_text(title, 15000)) << s->text();
        EXPECT_TRUE(s->wait_quiet(300, 15000));
        return s;
    }
    // Dismisses a pop-up message, which waits for a key.
    static void dismiss(Session &s, const char *text = "Press any key to continue")
    {
        ASSERT_TRUE(s.wait_text(text)) << s.text();
        s.type("x");
        s.wait_quiet();
    }
    // Leaves with ESC and returns what the demo wrote (result and tree).
    std::string finish(Session &s, bool escape = true)
    {
        if (escape)
            s.key(Key::Escape);
        EXPECT_TRUE(s.wait_exit(10000));
        return read_state_tmp(state, "lines_demo.out").value_or("");
    }
    static int count(const std::string &text, const std::string &word)
    {
        int n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            n++;
        return n;
    }
    std::string state;
};

// Basic screen: window at row 4, column 1; form row r, column c is
// screen row r + 5, column c + 2.
TEST_F(LineScreens, BasicKzLimitWithoutDim)
{
    auto s = start("basic-kz", config(kz("Basic")), 0, "Basic Configuration");
    EXPECT_TRUE(s->contains("Cable: 8-Wire-Direct   Speed: 1.2M   Model: K/HUB-16")) << s->text();
    EXPECT_EQ(s->region(8, 30, 1, 1), "1");
    s->type("    ");  // line 1 to 5
    s->wait_quiet();
    EXPECT_EQ(s->region(8, 30, 1, 1), "5");
    s->key(Key::Tab);
    s->wait_quiet();
    s->type("   ");  // line 2 to 4: nine in all, the check runs at once
    dismiss(*s);
    EXPECT_EQ(s->region(8, 57, 1, 1), "3");
    // the diagram shows three boxes on line 2
    EXPECT_EQ(count(s->region(17, 0, 1, 80), "\u2510"), 3) << s->text();
    std::string out = finish(*s);
    EXPECT_EQ(out.rfind("result 1", 0), 0u) << out;
    EXPECT_EQ(count(out, "conc kz"), 8) << out;
}

TEST_F(LineScreens, BasicKzWithDimAllowsFourteen)
{
    auto s = start("basic-dim", config(kz("Basic", 6, 1)), 0, "Basic Configuration", {"-d"});
    s->key(Key::Tab);
    s->wait_quiet();
    s->type("       ");  // line 2: 1 -> 8, fourteen in all
    s->wait_quiet();
    s->key(Key::Tab);
    s->wait_quiet();
    EXPECT_EQ(s->region(8, 57, 1, 1), "8");
    EXPECT_FALSE(s->contains("Press any key")) << s->text();
    EXPECT_EQ(count(finish(*s), "conc kz"), 14);
}

TEST_F(LineScreens, BothLinesZeroSetsFieldToOne)
{
    auto s = start("zero", config(kz("Basic", 1, 0)), 0, "Basic Configuration");
    s->type("        ");  // line 1: 2 .. 8, then 0
    dismiss(*s);
    EXPECT_EQ(s->region(8, 30, 1, 1), "1") << s->text();
    EXPECT_EQ(count(finish(*s), "conc kz"), 1);
}

std::string vex(const char *method, const std::string &l1, const std::string &l2, int speed = 74)
{
    const char *cable = "8W/Direct";
    return board("Nurv_VEX/Z_(ISA)", method, line(0, cable, speed, l1) + line(1, cable, speed, l2));
}

// Custom line screen: window at row 2, column 1; line 1's fields on screen
// row 4 (count column 26, cable 41, speed 63), line 2's on row 6.
TEST_F(LineScreens, VexCableChangeAndTheSpeedThatFollows)
{
    auto s = start("vex-cable",
        config(vex("Custom", conc("vex", "8W/Direct", 74, 16, 'a'), conc("vex", "8W/Direct", 74, 16, 'b'))), 0,
        "VEX/Z Line Configuration");
    EXPECT_EQ(s->region(4, 63, 1, 6), "10M   ");
    s->key(Key::Tab);
    s->type("   ");  // 8W/RS232Modem
    s->wait_quiet();
    EXPECT_EQ(s->region(4, 41, 1, 13), "8W/RS232Modem");
    s->key(Key::Tab);
    s->wait_quiet();
    EXPECT_EQ(s->region(4, 63, 1, 6), "76.8K ");
    // the modem shows in the diagram (window row 7, column 3)
    EXPECT_EQ(s->region(9, 4, 1, 1), "M");
    s->key(Key::Left);
    s->type(" ");  // back to 8W/Direct
    s->key(Key::Tab);
    s->wait_quiet();
    EXPECT_EQ(s->region(4, 41, 1, 13), "8W/Direct    ");
    EXPECT_EQ(s->region(4, 63, 1, 6), "76.8K ");
    std::string out = finish(*s);
    EXPECT_NE(out.find("\tline 0\n\t\tcable 8W/Direct\n\t\tspeed 9\n"), std::string::npos) << out;
}

TEST_F(LineScreens, VexCustomLimitCountsEbiModules)
{
    std::string l1 = conc("vex", "8W/Direct", 74, 16, 'a',
        module("ports", 16, 'c') + module("ports", 16, 'd') + module("ports", 16, 'e'));
    std::string l2 = conc("vex", "8W/Direct", 74, 16, 'b', module("ports", 16, 'f'));
    auto s = start("vex-ebi", config(vex("Custom", l1, l2)), 0, "VEX/Z Line Configuration");
    s->type("       ");  // line 1: 8
    s->wait_quiet();
    EXPECT_FALSE(s->contains("Press any key"));
    s->key(Key::Down);
    s->type(" ");  // line 2: 2, ten concentrators with the four modules
    s->wait_quiet();
    EXPECT_FALSE(s->contains("Press any key"));
    s->type(" ");  // 3: one too many
    dismiss(*s);
    EXPECT_EQ(s->region(6, 26, 1, 1), "2");
    std::string out = finish(*s);
    EXPECT_EQ(count(out, "conc vex"), 10) << out;
    EXPECT_EQ(count(out, "module ports"), 4) << out;
}

// Concentrator screen: window at row 3, column 1; concentrator 1's model on
// screen row 5, column 34; its modules on row 6 at columns 16, 36, 56.
TEST_F(LineScreens, KhubRefusedOnTenMegabitLine)
{
    auto s = start("khub-10m",
        config(vex("Custom", conc("vex", "8W/Direct", 74, 16, 'a'), conc("vex", "8W/Direct", 74, 16, 'b'))), 0,
        "VEX/Z Line Configuration");
    s->key(Key::F5);
    ASSERT_TRUE(s->wait_text("Configuration of Line:")) << s->text();
    s->wait_quiet();
    s->key(Key::Tab);
    s->type(" ");
    s->wait_quiet();
    EXPECT_EQ(s->region(5, 34, 1, 10), "K/HUB-16  ");
    s->key(Key::Tab);
    dismiss(*s);
    EXPECT_EQ(s->region(5, 34, 1, 10), "VEX/HUB-16");
    s->key(Key::F4);  // stores, back to the line screen
    ASSERT_TRUE(s->wait_text("Line 1 Configuration:"));
    std::string out = finish(*s);
    EXPECT_EQ(count(out, "conc vex"), 2) << out;
}

TEST_F(LineScreens, ModuleFieldsAppearAndHide)
{
    auto s = start("ebi-fields",
        config(vex("Custom", conc("vex", "8W/Direct", 14, 16, 'a'), conc("vex", "8W/Direct", 14, 16, 'b'), 14)), 0,
        "VEX/Z Line Configuration");
    s->key(Key::F5);
    ASSERT_TRUE(s->wait_text("Configuration of Line:")) << s->text();
    s->wait_quiet();
    EXPECT_EQ(s->region(6, 9, 1, 6), "EBI 1:");
    EXPECT_EQ(s->region(6, 29, 1, 6), "      ");
    s->key(Key::Tab);
    s->key(Key::Tab);
    s->type(" ");  // module 1: PORTS/16vm
    s->key(Key::Tab);
    s->wait_quiet();
    EXPECT_EQ(s->region(6, 16, 1, 10), "PORTS/16vm");
    EXPECT_EQ(s->region(6, 29, 1, 6), "EBI 2:") << s->text();
    EXPECT_EQ(s->region(6, 36, 1, 10), "None      ");
    s->key(Key::Left);
    s->type("   ");  // PORTS/8vm, PORTS/8vmp, None
    s->key(Key::Tab);
    s->wait_quiet();
    EXPECT_EQ(s->region(6, 29, 1, 6), "      ") << s->text();
    // a module that stays is stored with F4
    s->key(Key::Left);
    s->type(" ");
    s->key(Key::F4);
    ASSERT_TRUE(s->wait_text("Line 1 Configuration:"));
    std::string out = finish(*s);
    EXPECT_EQ(count(out, "module ports"), 1) << out;
    EXPECT_NE(out.find("nports 16\n\t\t\t\tid"), std::string::npos) << out;
}

TEST_F(LineScreens, FourteenUnitsStopSpace)
{
    std::string l1, l2;
    for (int i = 0; i < 8; i++)
        l1 += conc("vex", "8W/Direct", 14, 16, static_cast<char>('a' + i));
    for (int i = 0; i < 6; i++)
        l2 += conc("vex", "8W/Direct", 14, 16, static_cast<char>('j' + i));
    auto s = start("fourteen", config(vex("Custom", l1, l2, 14)), 0, "VEX/Z Line Configuration");
    s->key(Key::F5);
    ASSERT_TRUE(s->wait_text("Configuration of Line:")) << s->text();
    s->key(Key::Tab);
    s->type(" ");
    dismiss(*s);
    EXPECT_EQ(s->region(5, 34, 1, 10), "VEX/HUB-16");
}

// Module screen: window at row 5, column 2; module n on screen row 6 + n,
// column 43; the diagram's letters on row 17.
TEST_F(LineScreens, ZvmModuleCountLoweredAndRaised)
{
    std::string zvm = "board\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D0000\n" +
        std::string("\tmodule ports\n\t\tnports 16\n\t\tid a\n") +
        "\tmodule ports\n\t\tnports 8\n\t\tid b\n\tmodule modem\n\t\tnports 8\n\t\tid c\n\tmodule ports\n\t\tnports "
        "9\n\t\tid d\n";
    {
        auto s = start("zvm-lower", config(zvm), 0, "Module Configuration", {"-n", "2"});
        EXPECT_EQ(s->region(8, 43, 1, 10), "PORTS/8vm ");
        EXPECT_FALSE(s->contains("PORTS Module 3:"));
        EXPECT_EQ(count(s->region(17, 0, 1, 80), "\u2524"), 2) << s->text();
        std::string out = finish(*s);
        EXPECT_EQ(count(out, "module ports"), 2) << out;
        EXPECT_EQ(count(out, "module modem"), 0) << out;
    }
    {
        auto s = start("zvm-modem", config(zvm), 0, "Module Configuration", {"-n", "4"});
        EXPECT_EQ(s->region(9, 43, 1, 10), "Modem/8vm ");
        s->key(Key::Down);
        s->key(Key::Down);
        s->type(" ");
        s->wait_quiet();
        EXPECT_EQ(s->region(9, 43, 1, 10), "PORTS/16vm");
    }
    {
        auto s = start("zvm-raise", config("board\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D0000\n"), 0,
            "Module Configuration", {"-n", "3"});
        EXPECT_TRUE(s->contains("Host Adapter"));
        std::string row = s->row(17);
        EXPECT_EQ(count(row, "\u2524"), 3) << s->text();
        for (const char *l : {"   a", "   b", "   c"})
            EXPECT_NE(row.find(l), std::string::npos) << row;
        std::string out = finish(*s);
        EXPECT_EQ(count(out, "module ports"), 3) << out;
    }
}

// A function key is taken exactly when the legend row shows it; one it does
// not show rings the bell and leaves the screen as it was.
TEST_F(LineScreens, LegendShowsExactlyTheKeysTaken)
{
    const std::string zvm = "board\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D0000\n\tstatus No\n"
                            "\tmodule ports\n\t\tnports 16\n\t\tid c\n";
    const std::string grid = kz("Basic", 1, 1, "Nurv_Gridlet_(ISA)");
    struct Case {
        const char *name;
        std::string conf;
        std::vector<std::string> flags;
        const char *title;
        Key key;
        const char *label;
        bool offered;
        const char *next;  // what the key opens when taken
    } cases[] = {
        // The other board is unconfigured: a Gridlet line screen would install.
        {"grid-f5", config(grid + kz("Basic")), {}, "Basic Configuration", Key::F5, "F5=Continue", false, ""},
        // K/Z goes on to its concentrator screen first.
        {"kz-f5", config(kz("Basic") + grid), {}, "Basic Configuration", Key::F5, "F5=Continue", true,
            "Configuration of Line: 1"},
        {"zvm-f5", config(zvm + kz("Basic")), {"-n", "1"}, "Module Configuration", Key::F5, "F5=Continue", false, ""},
        {"zvm-f5-done", config(zvm + kz("Basic")), {"-y", "-n", "1"}, "Module Configuration", Key::F5, "F5=Continue",
            true, "Nscreen/Altpin"},
        {"kz-f6-auto", config(kz("Custom")), {}, "K/Z Line Configuration", Key::F6, "F6=SelectID", false, ""},
        {"kz-f6-manual", config(kz("Custom")), {"-m"}, "K/Z Line Configuration", Key::F6, "F6=SelectID", true,
            "ID Selection"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto s = start(c.name, c.conf, 0, c.title, c.flags);
        EXPECT_EQ(s->row(23).find(c.label) != std::string::npos, c.offered) << s->row(23);
        std::string before = s->text();
        int bells = s->bell_count();
        s->key(c.key);
        s->wait_quiet(300, 15000);
        if (c.offered) {
            EXPECT_EQ(s->bell_count(), bells);
            EXPECT_TRUE(s->contains(c.next)) << s->text();
        } else {
            EXPECT_GT(s->bell_count(), bells);
            EXPECT_EQ(s->text(), before);
        }
    }
}

// ID selection: window at row 2, column 2; concentrator 1 of line 1 on
// screen row 4, column 27.
TEST_F(LineScreens, ManualLetterExhaustedIsRefused)
{
    std::string sevens;
    for (int i = 0; i < 7; i++)
        sevens += conc("kz", "8W/Direct", 14, 16, 'c');
    std::string conf = config(board("Nurv_K/Z_(ISA)", "Custom",
                                  line(0, "8W/Direct", 14, conc("kz", "8W/Direct", 14, 16, 'b')) +
                                      line(1, "8W/Direct", 14, conc("kz", "8W/Direct", 14, 16, 'd'))) +
        board("Nurv_K/Z_(ISA)", "Custom", line(0, "8W/Direct", 14, sevens)));
    auto s = start("manual-id", conf, 0, "K/Z Line Configuration", {"-m"});
    s->key(Key::F6);
    ASSERT_TRUE(s->wait_text("ID Selection")) << s->text();
    s->wait_quiet();
    EXPECT_EQ(s->region(4, 27, 1, 1), "b") << s->text();
    s->type(" ");  // c is carried by seven units
    dismiss(*s);
    EXPECT_EQ(s->region(4, 27, 1, 1), "b");
    s->key(Key::Down);
    s->wait_quiet();
    s->type("  ");  // d -> e -> f
    s->wait_quiet();
    s->key(Key::Escape);
    ASSERT_TRUE(s->wait_text("K/Z Line Configuration"));
    s->wait_quiet();
    std::string out = finish(*s);
    EXPECT_NE(out.find("id b\n\tline 1"), std::string::npos) << out;
    EXPECT_NE(out.find("id f\nboard"), std::string::npos) << out;
}

// Options screen: window at row 5, column 7; the install choice on screen
// row 7, column 48; the device count on row 9; altpin on row 12, column 29.
TEST_F(LineScreens, OptionsScreenWritesItsFiles)
{
    std::string conf = config(board("Nurv_Gridlet_(ISA)", "Custom",
        line(0, "8W/Direct", 14, conc("kz", "8W/Direct", 14, 16, 'a')) +
            line(1, "8W/Direct", 14, conc("kz", "8W/Direct", 14, 16, 'b'))));
    auto s = start("options", conf, 0, "Gridlet Line Configuration", {"-y"});
    s->key(Key::F5);
    ASSERT_TRUE(s->wait_text("Nscreen/Altpin")) << s->text();
    s->wait_quiet();
    EXPECT_EQ(s->region(7, 48, 1, 3), "Yes");
    EXPECT_EQ(s->region(9, 48, 1, 3), "32 ");
    EXPECT_EQ(s->region(12, 29, 1, 3), "Off");
    s->type(" ");      // "No "
    s->key(Key::Tab);  // the device count is skipped now
    s->type(" ");
    s->wait_quiet();
    EXPECT_EQ(s->region(9, 48, 1, 3), "32 ");
    EXPECT_EQ(s->region(12, 29, 1, 3), "On ");
    s->key(Key::F5);
    std::string out = finish(*s, false);
    EXPECT_EQ(out.rfind("result 0 installs 1", 0), 0u) << out;
    EXPECT_NE(out.find("altpin 1"), std::string::npos) << out;
    EXPECT_EQ(read_upper(state, "/etc/nurv/nscr/nscrinstall").value_or("?"), "No ");
    EXPECT_EQ(read_upper(state, "/etc/nurv/nscr/nscrno").value_or("?"), "32");
}

// A stored configuration these screens could not have made.
TEST_F(LineScreens, ForeignConfigurationIsShown)
{
    std::string l1;
    for (int i = 0; i < 9; i++)
        l1 += conc("vex", "8W/Direct", 99, 16, 'p', i == 0 ? module("modem", 8, 'p') + module("modem", 4, 'q') : "");
    std::string conf = config(vex("Custom", l1, "", 99));
    auto s = start("foreign", conf, 0, "VEX/Z Line Configuration", {"-m"});
    EXPECT_EQ(s->region(4, 63, 1, 6), "      ");
    EXPECT_EQ(s->region(4, 26, 1, 1), "8");
    s->key(Key::F5);
    ASSERT_TRUE(s->wait_text("Configuration of Line:")) << s->text();
    s->wait_quiet();
    EXPECT_EQ(s->region(6, 16, 1, 10), "Modem/8vm ");
    EXPECT_EQ(s->region(6, 36, 1, 10), "Modem/4vm ");
    s->key(Key::Escape);
    ASSERT_TRUE(s->wait_text("Line 1 Configuration:"));
    s->key(Key::F6);
    ASSERT_TRUE(s->wait_text("ID Selection")) << s->text();
    s->wait_quiet();
    EXPECT_EQ(s->region(4, 27, 1, 1), "p");  // a letter outside the pool
    // 'p' is carried by more than six units: leaving is refused until the
    // field holds another letter
    s->key(Key::Escape);
    dismiss(*s);
    EXPECT_TRUE(s->contains("ID Selection"));
    s->type(" ");
    s->wait_quiet();
    EXPECT_EQ(s->region(4, 27, 1, 1), "a");
    s->key(Key::Escape);
    ASSERT_TRUE(s->wait_text("Line 1 Configuration:"));
    std::string out = finish(*s);
    EXPECT_EQ(out.rfind("result 1", 0), 0u) << out;
    // the screen holds eight concentrators a line; the first one is now 'a'
    EXPECT_EQ(count(out, "conc vex"), 8) << out;
    EXPECT_NE(out.find("id a\n\t\t\tmodule modem"), std::string::npos) << out;
}

}  // namespace
