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
    return std::string("\t\tconc ") + type + "\n\t\t\tconnect " + connect + "\n\t\t\tspeed " +
           std::to_string(speed) + "\n\t\t\tnports " + std::to_string(ports) + "\n\t\t\tid " + id + "\n" + mods;
}
std::string module(const char *type, int ports, char id)
{
    return std::string("\t\t\tmodule ") + type + "\n\t\t\t\tnports " + std::to_string(ports) + "\n\t\t\t\tid " + id + "\n";
}
std::string line(int n, const char *cable, int speed, const std::string &concs)
{
    return "\tline " + std::to_string(n) + "\n\t\tcable " + cable + "\n\t\tspeed " + std::to_string(speed) + "\n" + concs;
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
    std::unique_ptr<Session> start(const std::string &name, const std::string &conf, int n, const char *title,
                                   std::vector<std::string> flags = {})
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

}  // namespace
