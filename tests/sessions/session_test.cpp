// Whole vexainst -e sessions, typed key by key as a person would: a fresh
// configuration, the board screen, the board's line, concentrator or module
// screens, the options screen, the installation and the kernel rebuild.
// Afterwards the configuration file, the installed space file, the node list
// and what the rebuilt kernel reports are compared with what was typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screen_harness.h"

using namespace screentest;

namespace {

// The three files compared after a session: the stored configuration, the installed space file and
// the node list.
const char CONF[] = "/etc/nurv/vexa/vexaconf";
const char SPACE[] = "/etc/conf/pack.d/vexa/space.c";
const char NODES[] = "/etc/.vexa.nodes";

// No board at all: the board screen offers one K/Z (ISA) board to fill in.
const char EMPTY[] = "config_begin\nttyname tty\ncuname cu\nprname pr\naltpin 0\nconfig_end\n";

// Splits text with getline. A trailing newline adds no empty entry, a last line without a newline
// is still kept, and empty text gives an empty vector.
std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l))
        out.push_back(l);
    return out;
}

// The report lines about boards, in order.
std::vector<std::string> board_lines(const std::string &report)
{
    std::vector<std::string> out;
    for (const std::string &l : lines_of(report))
        if (l.rfind("vexa: board ", 0) == 0)
            out.push_back(l);
    return out;
}

// The whole line of the space file that starts with `start`.
std::string line_starting(const std::string &text, const std::string &start)
{
    size_t at = text.find(start);
    // A match counts only at the very start of the text or right after a newline. Otherwise a "<no
    // ...>" placeholder is returned, so the failing EXPECT_EQ shows which declaration was missing.
    if (at == std::string::npos || (at > 0 && text[at - 1] != '\n'))
        return "<no " + start + ">";
    // The line is returned with its newline. If no newline follows, npos + 1 wraps to zero in
    // unsigned arithmetic, the length becomes huge, and substr returns the rest of the text.
    return text.substr(at, text.find('\n', at) + 1 - at);
}

// From `start` up to and including the first `end` after it.
std::string block(const std::string &text, const std::string &start, const std::string &end)
{
    size_t at = text.find(start);
    if (at == std::string::npos)
        return "<no " + start + ">";
    // The search for the end text starts after the start text, so an end sequence inside the start
    // cannot match. If there is no end, the rest of the text is returned.
    size_t stop = text.find(end, at + start.size());
    if (stop == std::string::npos)
        return text.substr(at);
    // Example: block(space, "unsigned\tshort\tvexa_brd_type[]", "}; \n") returns the declaration
    // through its closing "}; \n", including that terminator.
    return text.substr(at, stop + end.size() - at);
}

// Leaving an address field runs idcheck in the root; give the program time
// to finish each key before the next one.
void settle(Session &s) { s.wait_quiet(400, 20000); }

// Each key is followed by settle(), so the screen and any idcheck run finish before the next key
// is sent.
void press(Session &s, Key k, int times = 1)
{
    for (int i = 0; i < times; i++) {
        s.key(k);
        settle(s);
    }
}

// Types Space the given number of times. In these screens each Space steps a field to its next
// choice, and settle() runs between presses.
void space(Session &s, int times = 1)
{
    for (int i = 0; i < times; i++) {
        s.type(" ");
        settle(s);
    }
}

// Everything check() compares after a session. The string fields hold whole space-file lines or
// blocks with their newlines, exactly as line_starting and block return them.
struct Expected {
    std::string conf;
    std::string nports, port, mem, altpin, brd_type, config;
    // Compared position by position from the first line.
    std::vector<std::string> nodes_head;  // first lines of the node list
    // Each may appear anywhere in the list.
    std::vector<std::string> nodes_some;  // further lines somewhere in it
    // Four node lines are expected per port (see the worked counts in the tests).
    size_t node_lines;
    std::string boards_line;  // "vexa: boards N channels M"
    int nscreen;
    // Every report line that begins "vexa: board ", in the order the kernel prints them.
    std::vector<std::string> report_boards;
};

class Sessions : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!is_root())
            GTEST_SKIP() << "sessions run vexainst in an emulated root (needs root)";
    }

    // A fresh state whose configuration file holds conf before the session starts.
    static Options root(const std::string &name, const std::string &conf)
    {
        Options o;
        o.state_dir = fresh_state(name);
        write_upper(o.state_dir, CONF, conf);
        return o;
    }

    static void wait_screen(Session &s, const std::string &text)
    {
        // The 20-second wait covers screens whose display follows idcheck runs.
        ASSERT_TRUE(s.wait_text(text, 20000)) << text << "\n" << s.text();
        settle(s);
    }

    // ConfigKernel has been pressed: the multiplexer's own installation when
    // it was chosen, then the driver's, the rebuild (yes twice) and the end.
    static void finish(Session &s, bool nscr)
    {
        // When the multiplexer was chosen, its own installation ends with a prompt that must be
        // answered before the rebuild question appears.
        if (nscr) {
            ASSERT_TRUE(s.wait_text("Please press any key to continue: ", 60000)) << s.text();
            EXPECT_TRUE(s.contains("Nscr driver configuration completed.")) << s.text();
            s.type(" ");
        }
        // The rebuild is confirmed twice with y. The final prompt gets 120 seconds because the
        // kernel rebuild runs before it.
        ASSERT_TRUE(s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 60000)) << s.text();
        s.type("y");
        ASSERT_TRUE(s.wait_text("Do you really want to rebuild the kernel now (y/n)? ", 20000)) << s.text();
        s.type("y");
        ASSERT_TRUE(s.wait_text("Press any key to continue: ", 120000)) << s.text();
        s.type(" ");
        ASSERT_TRUE(s.wait_exit(30000)) << s.text();
        // A run that completes in full exits 0; the aborted and refused runs elsewhere exit 1.
        EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();
    }

    static void check(const std::string &state, const Expected &e)
    {
        std::string conf = read_upper(state, CONF).value_or("<none>");
        EXPECT_EQ(conf, e.conf);
        EXPECT_EQ(read_upper(state, "/etc/nurv/vexa/vexaconf.bak").value_or("<none>"), e.conf);

        std::string space = read_upper(state, SPACE).value_or("");
        // Stops here when the space file is missing, since every comparison below would fail too.
        ASSERT_FALSE(space.empty()) << "no installed space file";
        EXPECT_EQ(line_starting(space, "unsigned\tint\tvexanports[]"), e.nports);
        EXPECT_EQ(line_starting(space, "unsigned\tint\tvexa_port[]"), e.port);
        EXPECT_EQ(line_starting(space, "unsigned\tint\tvexa_mem[]"), e.mem);
        EXPECT_EQ(line_starting(space, "unsigned\tint\tvexa_altpin[]"), e.altpin);
        // The two tables end differently: the board-type table closes with "}; \n" (with a space)
        // and the config table with "};\n".
        EXPECT_EQ(block(space, "unsigned\tshort\tvexa_brd_type[]", "}; \n"), e.brd_type);
        EXPECT_EQ(block(space, "unsigned\tchar\tvexa1_config[]", "};\n"), e.config);
        // Every session here has a single board, so no second board's table may appear.
        EXPECT_EQ(space.find("vexa2_config"), std::string::npos);

        std::vector<std::string> nodes = lines_of(read_upper(state, NODES).value_or(""));
        EXPECT_EQ(nodes.size(), e.node_lines);
        for (size_t i = 0; i < e.nodes_head.size(); i++)
            EXPECT_EQ(i < nodes.size() ? nodes[i] : "<end>", e.nodes_head[i]) << "node line " << i + 1;
        for (const std::string &n : e.nodes_some)
            EXPECT_NE(std::find(nodes.begin(), nodes.end(), n), nodes.end()) << n;

        std::string report;
        // The rebuilt kernel, run with -report inside the root, must exit 0. Its lines must then
        // match the counts and boards typed on the screens.
        EXPECT_EQ(run_in_root(state, {"/stand/unix", "-report"}, &report), 0) << report;
        EXPECT_TRUE(has_line(report, e.boards_line)) << report;
        EXPECT_TRUE(has_line(report, "vexa: nscreen devices " + std::to_string(e.nscreen))) << report;
        EXPECT_EQ(board_lines(report), e.report_boards) << report;
        EXPECT_TRUE(has_line(report, "vexa: consistent")) << report;
    }
};

// ------------------------------------------------------------------ K/Z

TEST_F(Sessions, KzCustomLinesAndAKhub8)
{
    // With EMPTY, the board screen offers one K/Z (ISA) board with its default addresses.
    Options o = root("sess-kz", EMPTY);
    Session s(o, {VEXAINST, "-e", "-i"});
    wait_screen(s, "Board Configuration");
    EXPECT_TRUE(s.contains("Adapter Type:  Nurv_K/Z_(ISA)")) << s.text();
    EXPECT_TRUE(s.contains("I/O Address:  0x108")) << s.text();

    press(s, Key::Down, 2);  // count, type, I/O
    // One Space steps the I/O address from 0x108 to 0x118.
    space(s);
    EXPECT_TRUE(s.contains("I/O Address:  0x118")) << s.text();
    press(s, Key::Down);
    space(s);
    EXPECT_TRUE(s.contains("Memory Address:  0x000D8000")) << s.text();
    press(s, Key::Down, 2);  // TTY ID, method
    space(s);
    EXPECT_TRUE(s.contains("Installation Method:  Custom")) << s.text();
    press(s, Key::F5);

    wait_screen(s, "K/Z Line Configuration");
    space(s);  // line 1: two concentrators
    press(s, Key::Right);
    space(s);  // 4W/Direct: 1.2M is not in its list, 460K follows when the field is left
    press(s, Key::Right);
    EXPECT_TRUE(s.contains("Total Concentrators: 2  Cable Type: 4W/Direct      Speed: 460K")) << s.text();
    press(s, Key::Down);  // line 2 speed
    press(s, Key::Left);  // line 2 cable
    space(s, 3);          // 8W/RS232Modem, speed 76.8K
    press(s, Key::Right);
    space(s, 4);  // 2400 4800 9600 14.4K
    EXPECT_TRUE(s.contains("Total Concentrators: 1  Cable Type: 8W/RS232Modem  Speed: 14.4K")) << s.text();
    // Line 2's modem cable and its first concentrator: the red M.
    EXPECT_TRUE(s.contains("├M─┤   c  │")) << s.text();
    // With the Custom method, F5 leads to the per-line concentrator screens.
    press(s, Key::F5);

    wait_screen(s, "Configuration of Line: 1");
    press(s, Key::Down, 2);  // concentrator 2
    // Stepping concentrator 2's model to K/HUB-8 gives it 8 ports, which is why conc b has nports
    // 8 in the expected file.
    space(s);
    EXPECT_TRUE(s.contains("Concentrator 2:    Model:  K/HUB-8")) << s.text();
    press(s, Key::F3);
    EXPECT_TRUE(s.contains("Configuration of Line: 2  Cable Type:  8W/RS232Modem  Speed:  14.4K")) << s.text();
    press(s, Key::F5);

    wait_screen(s, "Nscreen/Altpin");
    space(s);  // no multiplexer
    press(s, Key::Down);
    space(s);  // altpin on
    // Altpin is the second field of the options screen; one Space turns it on.
    EXPECT_TRUE(s.contains("Altpin setting:  On")) << s.text();
    press(s, Key::F5);
    finish(s, false);

    // 4W/Direct at 460K: line and link 2; 8W/RS232Modem at 14.4K: line 38,
    // link 6, but the last concentrator of a line carries the line code.
    Expected e;
    e.conf = "config_begin\n"
             "board\tNurv_K/Z_(ISA)\n\tio 0x118\n\tmem 0x000D8000\n\tmethod Custom\n\tstatus Yes\n"
             "\tline 0\n\t\tcable 4W/Direct\n\t\tspeed 2\n"
             "\t\tconc kz\n\t\t\tconnect 4W/Direct\n\t\t\tspeed 2\n\t\t\tnports 16\n\t\t\tid a\n"
             "\t\tconc kz\n\t\t\tconnect 4W/Direct\n\t\t\tspeed 2\n\t\t\tnports 8\n\t\t\tid b\n"
             "\tline 1\n\t\tcable 8W/RS232Modem\n\t\tspeed 38\n"
             "\t\tconc kz\n\t\t\tconnect 8W/RS232Modem\n\t\t\tspeed 38\n\t\t\tnports 16\n\t\t\tid c\n"
             "ttyname tty\ncuname cu\nprname pr\naltpin 1\n"
             "config_end\n";
    // 40 = 16 + 8 + 16 ports over the three concentrators.
    e.nports = "unsigned\tint\tvexanports[] = { 40 };\n";
    e.port = "unsigned\tint\tvexa_port[] = { 0x118, };\n";
    // The space file writes the memory address as 0xd8000, while the configuration keeps
    // 0x000D8000.
    e.mem = "unsigned\tint\tvexa_mem[] = { 0xd8000, }; \n";
    e.altpin = "unsigned\tint\tvexa_altpin[] = { 1,  }; \n";
    e.brd_type = "unsigned\tshort\tvexa_brd_type[] = {\n\tT_KZ|T_ISABUS, \n}; \n";
    e.config = "unsigned\tchar\tvexa1_config[] = { \n"
               "\t00, 2,\n\t\t16, 2,\n\t\t8, 2,\n"
               "\t00, 38,\n\t\t16, 38,\n"
               "\t0xff\n};\n";
    // Four node lines per port: port n of a concentrator starts at 4*(n-1), so a02m is 4.
    // Concentrator a's 16 ports take 0 to 63, so b01m is 64 and b's 8 ports end at prb08s 95. c
    // then runs from 96 to 159, giving 40 * 4 = 160 lines.
    e.nodes_head = {"a01m 0", "a01s 1", "pra01m 2", "pra01s 3", "a02m 4"};
    e.nodes_some = {"a16s 61", "b01m 64", "prb08s 95", "c01m 96", "prc16s 159"};
    e.node_lines = 160;
    e.boards_line = "vexa: boards 1 channels 40";
    e.nscreen = 0;
    e.report_boards = {
        "vexa: board 1 type T_KZ|T_ISABUS ports 40 io 0x118 mem 0xd8000 altpin 1",
        "vexa: board 1 line 1 speed 2",
        "vexa: board 1 line 1 conc 1 ports 16 speed 2",
        "vexa: board 1 line 1 conc 2 ports 8 speed 2",
        "vexa: board 1 line 2 speed 38",
        "vexa: board 1 line 2 conc 1 ports 16 speed 38",
    };
    check(o.state_dir, e);
    // With no multiplexer, nscrinstall holds exactly "No " and the multiplexer driver is not
    // installed.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/nscr/nscrinstall").value_or(""), "No ");
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/nscr/Driver.o"));
}

// ---------------------------------------------------------------- VEX/Z

TEST_F(Sessions, VexEisaWithEbiModulesAndTheMultiplexer)
{
    // Starts from a stored VEX/Z (EISA) board marked status No: two lines at speed 74 with one
    // 16-port concentrator each.
    const std::string conf = "config_begin\n"
                             "board\tNurv_VEX/Z_(EISA)\n\tio 0x000\n\tmem 0x000D0000\n\tmethod Basic\n\tstatus No\n"
                             "\tline 0\n\t\tcable 8W/Direct\n\t\tspeed 74\n"
                             "\t\tconc vex\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 74\n\t\t\tnports 16\n\t\t\tid a\n"
                             "\tline 1\n\t\tcable 8W/Direct\n\t\tspeed 74\n"
                             "\t\tconc vex\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 74\n\t\t\tnports 16\n\t\t\tid b\n"
                             "ttyname tty\ncuname cu\nprname pr\naltpin 0\n"
                             "config_end\n";
    Options o = root("sess-vex", conf);
    Session s(o, {VEXAINST, "-e", "-i"});
    wait_screen(s, "Board Configuration");
    // An EISA board's screen has no I/O address field, which is why the memory field sits one row
    // higher.
    EXPECT_FALSE(s.contains("I/O Address:")) << s.text();

    press(s, Key::Down, 2);  // count, type, memory (row 5 on EISA)
    space(s, 7);             // past the ISA windows into the EISA ones
    EXPECT_TRUE(s.contains("Memory Address:  0xF1000000")) << s.text();
    press(s, Key::Down, 2);
    space(s);
    EXPECT_TRUE(s.contains("Installation Method:  Custom")) << s.text();
    press(s, Key::F5);

    wait_screen(s, "VEX/Z Line Configuration");
    // The stored line settings show on entry: one concentrator, 8W/Direct and speed code 74
    // displayed as 10M.
    EXPECT_TRUE(s.contains("Total Concentrators: 1  Cable Type: 8W/Direct      Speed: 10M")) << s.text();
    space(s);              // line 1: two concentrators
    press(s, Key::Down);   // line 2 count
    press(s, Key::Right);  // line 2 cable
    space(s);              // 4W/Direct: 10M is not in its list, 1.843M follows
    press(s, Key::Right);
    EXPECT_TRUE(s.contains("Total Concentrators: 1  Cable Type: 4W/Direct      Speed: 1.843M")) << s.text();
    press(s, Key::F5);

    wait_screen(s, "Configuration of Line: 1");
    press(s, Key::Down, 2);  // concentrator 1's first module
    // Giving concentrator 1 its first module makes a second module field appear; two Spaces there
    // select PORTS/8vm.
    space(s);
    press(s, Key::Right);  // the second module field has appeared
    space(s, 2);
    press(s, Key::Right);
    EXPECT_TRUE(s.contains("EBI 1: PORTS/16vm   EBI 2: PORTS/8vm    EBI 3: None")) << s.text();
    press(s, Key::F3);
    EXPECT_TRUE(s.contains("Configuration of Line: 2")) << s.text();
    press(s, Key::Down, 2);
    space(s, 3);
    EXPECT_TRUE(s.contains("EBI 1: PORTS/8vmp")) << s.text();
    press(s, Key::F5);

    wait_screen(s, "Nscreen/Altpin");
    // The stored file here gets Yes preselected for the multiplexer. One Space on the count field
    // below changes it to 64 devices.
    EXPECT_TRUE(s.contains("Do you wish to install NurvScreen?  Yes")) << s.text();
    press(s, Key::Down);
    space(s);
    EXPECT_TRUE(s.contains("Number of NurvScreen devices:  64")) << s.text();
    press(s, Key::F5);
    finish(s, true);

    // Letters in tree order: concentrator a with modules b and c, d, e with f.
    Expected e;
    // In the expected file the EISA board's io is written as 0x0. Modules are nested one level
    // under their concentrator, and letters follow tree order.
    e.conf = "config_begin\n"
             "board\tNurv_VEX/Z_(EISA)\n\tio 0x0\n\tmem 0xF1000000\n\tmethod Custom\n\tstatus Yes\n"
             "\tline 0\n\t\tcable 8W/Direct\n\t\tspeed 74\n"
             "\t\tconc vex\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 74\n\t\t\tnports 16\n\t\t\tid a\n"
             "\t\t\tmodule ports\n\t\t\t\tnports 16\n\t\t\t\tid b\n"
             "\t\t\tmodule ports\n\t\t\t\tnports 8\n\t\t\t\tid c\n"
             "\t\tconc vex\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 74\n\t\t\tnports 16\n\t\t\tid d\n"
             "\tline 1\n\t\tcable 4W/Direct\n\t\tspeed 69\n"
             "\t\tconc vex\n\t\t\tconnect 4W/Direct\n\t\t\tspeed 69\n\t\t\tnports 16\n\t\t\tid e\n"
             "\t\t\tmodule ports\n\t\t\t\tnports 9\n\t\t\t\tid f\n"
             "ttyname tty\ncuname cu\nprname pr\naltpin 0\n"
             "config_end\n";
    e.nports = "unsigned\tint\tvexanports[] = { 81 };\n";
    // The space file writes the port as 0x000, though the configuration says 0x0.
    e.port = "unsigned\tint\tvexa_port[] = { 0x000, };\n";
    e.mem = "unsigned\tint\tvexa_mem[] = { 0xf1000000, }; \n";
    e.altpin = "unsigned\tint\tvexa_altpin[] = { 0,  }; \n";
    e.brd_type = "unsigned\tshort\tvexa_brd_type[] = {\n\tT_VEX|T_EISABUS, \n}; \n";
    // In this table a concentrator with modules lists its own ports and then each module's ports.
    // Every entry but the last has 0x80 added, and the speed follows only the last: 0x80 + 16,
    // 0x80 + 16, 8,74.
    e.config = "unsigned\tchar\tvexa1_config[] = { \n"
               "\t00, 74,\n\t\t0x80 + 16, 0x80 + 16, 8,74,\n\t\t16, 74,\n"
               "\t00, 69,\n\t\t0x80 + 16, 9,69,\n"
               "\t0xff\n};\n";
    e.nodes_head = {"a01m 0", "a01s 1", "pra01m 2", "pra01s 3"};
    // Four node lines per port: a has 16 ports, so b01m is 64; b has 16, so c01m is 128; c has 8,
    // so d01m is 160. d has 16, so e01m is 224; e has 16, so f01m is 288. f's 9 ports end at 288 +
    // 36 - 1 = 323, giving 324 lines.
    e.nodes_some = {"b01m 64", "c01m 128", "d01m 160", "e01m 224", "f01m 288", "prf09s 323"};
    e.node_lines = 324;
    e.boards_line = "vexa: boards 1 channels 81";
    e.nscreen = 64;
    e.report_boards = {
        "vexa: board 1 type T_VEX|T_EISABUS ports 81 io 0x0 mem 0xf1000000 altpin 0",
        "vexa: board 1 line 1 speed 74",
        "vexa: board 1 line 1 conc 1 ports 16 speed 74 modules 16,8",
        "vexa: board 1 line 1 conc 2 ports 16 speed 74",
        "vexa: board 1 line 2 speed 69",
        "vexa: board 1 line 2 conc 1 ports 16 speed 69 modules 9",
    };
    check(o.state_dir, e);
    // The device count is stored as "64" with no newline.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/nscr/nscrno").value_or(""), "64");
}

// -------------------------------------------------------------- Gridlet

TEST_F(Sessions, GridletBasicChosenFromTheListWithTheLimitOfEight)
{
    Options o = root("sess-grid", EMPTY);
    Session s(o, {VEXAINST, "-e", "-i"});
    wait_screen(s, "Board Configuration");
    press(s, Key::Down);  // adapter type
    press(s, Key::F2);
    // F2 opens the list of adapter types, and the Gridlet entry must be in it.
    ASSERT_TRUE(s.contains("Nurv_Gridlet_(ISA)")) << s.text();
    press(s, Key::Down, 7);
    // Enter takes the highlighted entry. For a Gridlet board the method becomes Basic and its help
    // line changes with it.
    press(s, Key::Enter);
    EXPECT_TRUE(s.contains("Adapter Type:  Nurv_Gridlet_(ISA)")) << s.text();
    EXPECT_TRUE(s.contains("Basic: Quick setup for Gridlet concentrators with speed")) << s.text();
    EXPECT_TRUE(s.contains("Installation Method:  Basic")) << s.text();
    press(s, Key::F5);

    wait_screen(s, "Basic Configuration");
    // The Basic screen fixes cable, speed and model for every Gridlet concentrator; only the
    // counts per line are typed.
    EXPECT_TRUE(s.contains("Cable: 8-Wire-Direct   Speed: 1.2M   Model: Gridlet")) << s.text();
    space(s, 4);  // line 1: 5
    press(s, Key::Right);
    space(s, 2);  // line 2: 3, eight in all
    // Counts the bells before the ninth concentrator is asked for, so the refusal can be told by a
    // new bell.
    int bells = s.bell_count();
    s.type(" ");  // 9 is one too many
    ASSERT_TRUE(s.wait_text("Press any key to continue:", 10000)) << s.text();
    EXPECT_GT(s.bell_count(), bells);
    // Any key clears the message; the counts stay at 5 and 3.
    space(s);
    EXPECT_TRUE(s.contains("Line 1 Concentrators:  5   Line 2 Concentrators:  3")) << s.text();
    EXPECT_TRUE(s.contains("├──┤   f  ├─┤   g  ├─┤   h  │")) << s.text();
    press(s, Key::F5);

    wait_screen(s, "Nscreen/Altpin");
    space(s);
    press(s, Key::Down);
    space(s);  // altpin on: kept in the file, never given to a Gridlet board
    press(s, Key::F5);
    finish(s, false);

    std::string conc;
    for (char id = 'a'; id <= 'h'; id++) {
        if (id == 'f')
            conc += "\tline 1\n\t\tcable 8W/Direct\n\t\tspeed 14\n";
        conc +=
            std::string("\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n\t\t\tnports 16\n\t\t\tid ") + id + "\n";
    }
    Expected e;
    e.conf = "config_begin\n"
             "board\tNurv_Gridlet_(ISA)\n\tio 0x108\n\tmem 0x000D0000\n\tmethod Basic\n\tstatus Yes\n"
             "\tline 0\n\t\tcable 8W/Direct\n\t\tspeed 14\n" +
        conc + "ttyname tty\ncuname cu\nprname pr\naltpin 1\nconfig_end\n";
    // 128 = 8 concentrators of 16 ports.
    e.nports = "unsigned\tint\tvexanports[] = { 128 };\n";
    e.port = "unsigned\tint\tvexa_port[] = { 0x108, };\n";
    e.mem = "unsigned\tint\tvexa_mem[] = { 0xd0000, }; \n";
    // The stored altpin 1 becomes 0 in the space file for a Gridlet board.
    e.altpin = "unsigned\tint\tvexa_altpin[] = { 0,  }; \n";
    e.brd_type = "unsigned\tshort\tvexa_brd_type[] = {\n\tT_KZ|T_WV|T_ISABUS, \n}; \n";
    e.config = "unsigned\tchar\tvexa1_config[] = { \n"
               "\t00, 14,\n\t\t16, 14,\n\t\t16, 14,\n\t\t16, 14,\n\t\t16, 14,\n\t\t16, 14,\n"
               "\t00, 14,\n\t\t16, 14,\n\t\t16, 14,\n\t\t16, 14,\n"
               "\t0xff\n};\n";
    e.nodes_head = {"a01m 0", "a01s 1", "pra01m 2", "pra01s 3"};
    // Each 16-port concentrator takes 64 node lines: e01m is 4 * 64 = 256, h01m is 7 * 64 = 448,
    // and prh16s is 511. That gives 512 lines.
    e.nodes_some = {"e01m 256", "f01m 320", "h01m 448", "prh16s 511"};
    e.node_lines = 512;
    e.boards_line = "vexa: boards 1 channels 128";
    e.nscreen = 0;
    e.report_boards = {"vexa: board 1 type T_KZ|T_WV|T_ISABUS ports 128 io 0x108 mem 0xd0000 altpin 0",
        "vexa: board 1 line 1 speed 14"};
    for (int c = 1; c <= 5; c++)
        e.report_boards.push_back("vexa: board 1 line 1 conc " + std::to_string(c) + " ports 16 speed 14");
    e.report_boards.push_back("vexa: board 1 line 2 speed 14");
    for (int c = 1; c <= 3; c++)
        e.report_boards.push_back("vexa: board 1 line 2 conc " + std::to_string(c) + " ports 16 speed 14");
    check(o.state_dir, e);
}

// ------------------------------------------------------------------ Zvm

TEST_F(Sessions, ZvmThreeModelsOfModule)
{
    Options o = root("sess-zvm", EMPTY);
    Session s(o, {VEXAINST, "-e", "-i"});
    wait_screen(s, "Board Configuration");
    press(s, Key::Down);
    space(s, 2);          // K/Z (EISA), Zvm (ISA)
    press(s, Key::Down);  // the page is rebuilt for a Zvm board
    // A Zvm page has a module count instead of lines; its default I/O address 0x324 is carried
    // over from the K/Z list.
    EXPECT_TRUE(s.contains("Number of PORTS modules:  1")) << s.text();
    EXPECT_TRUE(s.contains("I/O Address:  0x324")) << s.text();
    space(s);  // the Zvm list starts again at 0x104
    EXPECT_TRUE(s.contains("I/O Address:  0x104")) << s.text();
    press(s, Key::Down, 3);  // memory, TTY ID, modules
    space(s, 2);
    // Two Spaces step the module count from 1 to 3.
    EXPECT_TRUE(s.contains("Number of PORTS modules:  3")) << s.text();
    press(s, Key::F5);

    wait_screen(s, "Module Configuration");
    // The three modules are drawn as a chain from the host adapter with the letters a, b and c.
    EXPECT_TRUE(s.contains("Host Adapter ├──┤   a  ├──┤   b  ├──┤   c  │")) << s.text();
    press(s, Key::Down);
    space(s);
    press(s, Key::Down);
    space(s, 2);
    press(s, Key::Up);
    EXPECT_TRUE(s.contains("PORTS Module 1:  PORTS/16vm")) << s.text();
    EXPECT_TRUE(s.contains("PORTS Module 2:  PORTS/8vm")) << s.text();
    EXPECT_TRUE(s.contains("PORTS Module 3:  PORTS/8vmp")) << s.text();
    press(s, Key::F5);

    wait_screen(s, "Nscreen/Altpin");
    press(s, Key::Down, 2);  // the device count stays reachable with Yes
    space(s);
    EXPECT_TRUE(s.contains("Altpin setting:  On")) << s.text();
    press(s, Key::F5);
    finish(s, true);

    // A Zvm board made from a K/Z one keeps no installation method.
    Expected e;
    // No method line is written for a Zvm board. The three modules are stored with 16, 8 and 9
    // ports.
    e.conf = "config_begin\n"
             "board\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D0000\n\tstatus Yes\n"
             "\tmodule ports\n\t\tnports 16\n\t\tid a\n"
             "\tmodule ports\n\t\tnports 8\n\t\tid b\n"
             "\tmodule ports\n\t\tnports 9\n\t\tid c\n"
             "ttyname tty\ncuname cu\nprname pr\naltpin 1\n"
             "config_end\n";
    // 33 = 16 + 8 + 9.
    e.nports = "unsigned\tint\tvexanports[] = { 33 };\n";
    e.port = "unsigned\tint\tvexa_port[] = { 0x104, };\n";
    e.mem = "unsigned\tint\tvexa_mem[] = { 0xd0000, }; \n";
    e.altpin = "unsigned\tint\tvexa_altpin[] = { 1,  }; \n";
    e.brd_type = "unsigned\tshort\tvexa_brd_type[] = {\n\tT_PCLITE|T_ISABUS, \n}; \n";
    // A board without lines gets an empty table, only the 0xff terminator.
    e.config = "unsigned\tchar\tvexa1_config[] = { \n\t0xff\n};\n";
    e.nodes_head = {"a01m 0", "a01s 1", "pra01m 2", "pra01s 3"};
    e.nodes_some = {"a16m 60", "b01m 64", "b08s 93", "c01m 96", "prc09s 131"};
    e.node_lines = 132;
    e.boards_line = "vexa: boards 1 channels 33";
    // The device count was not changed on the options screen, and the report shows 32.
    e.nscreen = 32;
    e.report_boards = {
        "vexa: board 1 type T_PCLITE|T_ISABUS ports 33 io 0x104 mem 0xd0000 altpin 1", "vexa: board 1 no lines"};
    check(o.state_dir, e);
}

// ------------------------------------------------ finishing with two boards

const char TWO_BOARDS[] = "config_begin\n"
                          "board\tNurv_K/Z_(ISA)\n\tio 0x108\n\tmem 0x000D0000\n\tmethod Custom\n\tstatus No\n"
                          "\tline 0\n\t\tcable 8W/Direct\n\t\tspeed 14\n"
                          "\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n\t\t\tnports 16\n\t\t\tid a\n"
                          "\tline 1\n\t\tcable 8W/Direct\n\t\tspeed 14\n"
                          "\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n\t\t\tnports 16\n\t\t\tid b\n"
                          "board\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D8000\n\tstatus No\n"
                          "\tmodule ports\n\t\tnports 16\n\t\tid c\n"
                          "ttyname tty\ncuname cu\nprname pr\naltpin 0\n"
                          "config_end\n";

// Row 23 holds the key legend. The two forms differ only in the F5=Continue entry, which is
// offered only when continuing is possible.
const char LEGEND_NO_F5[] = " F1=Help             F2=Choice             F4=PrevScreen                        ";
const char LEGEND_F5[] = " F1=Help             F2=Choice             F4=PrevScreen            F5=Continue ";

TEST_F(Sessions, ContinueRefusedWhileTheOtherBoardIsUnconfigured)
{
    // Two boards, both stored with status No; F5 must not lead to the installation until both have
    // been through their screens.
    Options o = root("sess-two", TWO_BOARDS);
    Session s(o, {VEXAINST, "-e", "-i"});
    wait_screen(s, "Board Configuration");
    EXPECT_TRUE(s.contains("Current Board:  1")) << s.text();
    press(s, Key::F5);

    wait_screen(s, "K/Z Line Configuration");
    EXPECT_EQ(s.row(23), LEGEND_F5);  // F5 leads to the concentrator screen, not to the installation
    press(s, Key::F5);
    wait_screen(s, "Configuration of Line: 1");
    int bells = s.bell_count();
    press(s, Key::F5);  // board 2 still says No
    EXPECT_GT(s.bell_count(), bells);
    EXPECT_TRUE(s.contains("Configuration of Line: 1")) << s.text();
    EXPECT_FALSE(s.contains("Nscreen/Altpin")) << s.text();
    // The refusal installed nothing.
    EXPECT_FALSE(upper_exists(o.state_dir, SPACE));

    // F4 goes back one screen at a time, and F3 on the board screen moves to the next board.
    press(s, Key::F4);
    wait_screen(s, "K/Z Line Configuration");
    press(s, Key::F4);
    wait_screen(s, "Board Configuration");
    press(s, Key::F3);
    EXPECT_TRUE(s.contains("Current Board:  2")) << s.text();
    press(s, Key::F5);

    wait_screen(s, "Module Configuration");
    EXPECT_EQ(s.row(23), LEGEND_F5);  // board 1 was marked configured
    press(s, Key::F5);
    wait_screen(s, "Nscreen/Altpin");
    space(s);
    press(s, Key::F5);
    finish(s, false);

    // After the run both boards are stored with status Yes; every other field is as it was.
    EXPECT_EQ(read_upper(o.state_dir, CONF).value_or(""),
        "config_begin\n"
        "board\tNurv_K/Z_(ISA)\n\tio 0x108\n\tmem 0x000D0000\n\tmethod Custom\n\tstatus Yes\n"
        "\tline 0\n\t\tcable 8W/Direct\n\t\tspeed 14\n"
        "\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n\t\t\tnports 16\n\t\t\tid a\n"
        "\tline 1\n\t\tcable 8W/Direct\n\t\tspeed 14\n"
        "\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n\t\t\tnports 16\n\t\t\tid b\n"
        "board\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D8000\n\tstatus Yes\n"
        "\tmodule ports\n\t\tnports 16\n\t\tid c\n"
        "ttyname tty\ncuname cu\nprname pr\naltpin 0\n"
        "config_end\n");
    std::string report;
    EXPECT_EQ(run_in_root(o.state_dir, {"/stand/unix", "-report"}, &report), 0) << report;
    // 48 = 32 ports on board 1 (two concentrators of 16) + 16 on board 2.
    EXPECT_TRUE(has_line(report, "vexa: boards 2 channels 48")) << report;
    std::vector<std::string> want = {
        "vexa: board 1 type T_KZ|T_ISABUS ports 32 io 0x108 mem 0xd0000 altpin 0",
        "vexa: board 1 line 1 speed 14",
        "vexa: board 1 line 1 conc 1 ports 16 speed 14",
        "vexa: board 1 line 2 speed 14",
        "vexa: board 1 line 2 conc 1 ports 16 speed 14",
        "vexa: board 2 type T_PCLITE|T_ISABUS ports 16 io 0x104 mem 0xd8000 altpin 0",
        "vexa: board 2 no lines",
    };
    EXPECT_EQ(board_lines(report), want) << report;
    EXPECT_TRUE(has_line(report, "vexa: consistent")) << report;
    std::vector<std::string> nodes = lines_of(read_upper(o.state_dir, NODES).value_or(""));
    // 48 ports * 4 node lines = 192.
    EXPECT_EQ(nodes.size(), 192u);
    // Board 2's minors start at 1024.
    EXPECT_NE(std::find(nodes.begin(), nodes.end(), "c01m 1024"), nodes.end());
}

// F5 on a board's first screen while the second board is unconfigured: the
// screen beeps and stays, and nothing is installed.
void continue_refused(const std::string &name, const std::string &board1, const std::string &title)
{
    // The caller supplies the first board's block without its "board\t" prefix. The second board
    // is always a K/Z (ISA) marked No, so continuing must be refused.
    std::string conf = "config_begin\nboard\t" + board1 +
        "board\tNurv_K/Z_(ISA)\n\tio 0x118\n\tmem 0x000D8000\n\tmethod Basic\n\tstatus No\n"
        "\tline 0\n\t\tcable 8W/Direct\n\t\tspeed 14\n"
        "\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n\t\t\tnports 16\n\t\t\tid b\n"
        "ttyname tty\ncuname cu\nprname pr\naltpin 0\nconfig_end\n";
    Options o;
    o.state_dir = fresh_state(name);
    write_upper(o.state_dir, CONF, conf);
    Session s(o, {VEXAINST, "-e", "-i"});
    ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
    settle(s);
    press(s, Key::F5);
    ASSERT_TRUE(s.wait_text(title, 20000)) << s.text();
    settle(s);
    // On these screens the legend leaves F5 out.
    EXPECT_EQ(s.row(23), LEGEND_NO_F5);
    std::string before = s.text();
    int bells = s.bell_count();
    press(s, Key::F5);
    EXPECT_GT(s.bell_count(), bells);
    // Besides the bell, the refused F5 leaves the screen exactly as it was.
    EXPECT_EQ(s.text(), before);
    EXPECT_FALSE(s.contains("Nscreen/Altpin")) << s.text();
    // Back to the board screen (from the options screen, if it was opened,
    // through the line screen).
    for (int i = 0; i < 3 && !s.contains("Board Configuration"); i++)
        press(s, Key::Escape);
    ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
    settle(s);
    // Escape on the board screen abandons the run with status 1; the configuration must still
    // equal the text written before the run.
    press(s, Key::Escape);
    ASSERT_TRUE(s.wait_exit(10000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_EQ(read_upper(o.state_dir, CONF).value_or(""), conf);
    EXPECT_FALSE(upper_exists(o.state_dir, SPACE));
}

// One line with a single 16-port concentrator a, shared by both Gridlet refusal cases.
const char GRIDLET_LINE[] = "\tline 0\n\t\tcable 8W/Direct\n\t\tspeed 14\n"
                            "\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n\t\t\tnports 16\n\t\t\tid a\n";

// The Basic screen of a Gridlet board and the module screen refuse F5 on
// their own, without a further screen behind them.
TEST_F(Sessions, ContinueRefusedOnGridletBasicScreen)
{
    // A Gridlet board with the Basic method goes from the board screen to the Basic Configuration
    // screen.
    continue_refused("sess-refuse-grid",
        std::string("Nurv_Gridlet_(ISA)\n\tio 0x108\n\tmem 0x000D0000\n\tmethod Basic\n\tstatus No\n") + GRIDLET_LINE,
        "Basic Configuration");
}

TEST_F(Sessions, ContinueRefusedOnModuleScreen)
{
    // A Zvm board goes from the board screen to Module Configuration.
    continue_refused("sess-refuse-zvm",
        "Nurv_Zvm_(ISA)\n\tio 0x324\n\tmem 0x000D0000\n\tstatus No\n"
        "\tmodule ports\n\t\tnports 16\n\t\tid a\n",
        "Module Configuration");
}

// The Gridlet custom line screen leads straight to the options screen and
// the installation like the Basic one, and its legend offers no F5 either.
TEST_F(Sessions, ContinueRefusedOnGridletCustomScreen)
{
    // With the Custom method, a Gridlet board's second screen is Gridlet Line Configuration.
    continue_refused("sess-refuse-gridc",
        std::string("Nurv_Gridlet_(ISA)\n\tio 0x108\n\tmem 0x000D0000\n\tmethod Custom\n\tstatus No\n") + GRIDLET_LINE,
        "Gridlet Line Configuration");
}

// ------------------------------------------- a file the screens never write

// A stored configuration the screens could not have produced: a line speed
// code no list holds, nine concentrators on one line, a modem module and the
// letter p. The screens show it, the person picks a speed and installs.
TEST_F(Sessions, ForeignConfigurationIsCorrectedAndInstalled)
{
    // Builds one VEX concentrator block with the speed code 99 and the given letter.
    auto conc = [](char id) {
        return std::string("\t\tconc vex\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 99\n\t\t\tnports 16\n\t\t\tid ") + id +
            "\n";
    };
    std::string conf = "config_begin\nboard\tNurv_VEX/Z_(ISA)\n\tio 0x108\n\tmem 0x000D0000\n\tmethod Custom\n"
                       "\tstatus No\n\tline 0\n\t\tcable 8W/Direct\n\t\tspeed 99\n" +
        conc('p') + "\tmodule modem\n\t\tnports 8\n\t\tid q\n";
    for (char id : std::string("abcdefgh"))
        conf += conc(id);
    conf += "ttyname tty\ncuname cu\nprname pr\naltpin 0\nconfig_end\n";

    Options o = root("sess-foreign", conf);
    Session s(o, {VEXAINST, "-e", "-i"});
    wait_screen(s, "Board Configuration");
    press(s, Key::F5);

    wait_screen(s, "VEX/Z Line Configuration");
    // the count field holds at most 8; code 99 shows no speed text
    EXPECT_TRUE(s.contains("Total Concentrators: 8  Cable Type: 8W/Direct      Speed:    ")) << s.text();
    // Right twice reaches the speed field, and one Space gives the first speed that fits
    // 8W/Direct, 2400.
    press(s, Key::Right, 2);
    space(s);
    EXPECT_TRUE(s.contains("Total Concentrators: 8  Cable Type: 8W/Direct      Speed: 2400")) << s.text();
    press(s, Key::F5);

    wait_screen(s, "Configuration of Line: 1");
    // The modem module stays on the first concentrator and is shown as Modem/8vm.
    EXPECT_TRUE(s.contains("EBI 1: Modem/8vm")) << s.text();
    press(s, Key::F5);

    wait_screen(s, "Nscreen/Altpin");
    space(s);  // no multiplexer
    press(s, Key::F5);
    finish(s, false);

    std::string stored = read_upper(o.state_dir, CONF).value_or("");
    // After the run the code 99 and the letter p are gone, and the modem module is still stored
    // under a concentrator.
    EXPECT_EQ(stored.find("speed 99"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("id p"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\t\t\tmodule modem\n\t\t\t\tnports 8\n"), std::string::npos) << stored;

    std::string report;
    EXPECT_EQ(run_in_root(o.state_dir, {"/stand/unix", "-report"}, &report), 0) << report;
    // 8 concentrators of 16 ports (2400 bps on 8W/Direct is code 3) and the modem module of 8
    EXPECT_TRUE(has_line(report, "vexa: boards 1 channels 136")) << report;
    EXPECT_TRUE(has_line(report, "vexa: board 1 line 1 conc 1 ports 16 speed 3 modules 8")) << report;
    EXPECT_TRUE(has_line(report, "vexa: board 1 line 1 conc 8 ports 16 speed 3")) << report;
    EXPECT_TRUE(has_line(report, "vexa: consistent")) << report;
}

// ------------------------------------------------------ back, then abort

TEST_F(Sessions, BackFromTheLineScreenThenAbortKeepsTheFile)
{
    // Starts from the sample configuration, whose first board shows two concentrators at 1.2M.
    const std::string conf = sample("vexaconf");
    Options o = root("sess-abort", conf);
    Session s(o, {VEXAINST, "-e", "-i"});
    wait_screen(s, "Board Configuration");
    press(s, Key::F5);
    wait_screen(s, "K/Z Line Configuration");
    EXPECT_TRUE(s.contains("Total Concentrators: 2  Cable Type: 8W/Direct      Speed: 1.2M")) << s.text();
    // One Space raises the count from 2 to 3, a change never saved.
    space(s);
    EXPECT_TRUE(s.contains("Total Concentrators: 3")) << s.text();
    press(s, Key::F4);
    wait_screen(s, "Board Configuration");
    // Back on the board screen the board shows as configured, yet nothing is written when the run
    // is abandoned.
    EXPECT_TRUE(s.contains("Config Status:  Yes")) << s.text();
    press(s, Key::Escape);
    ASSERT_TRUE(s.wait_exit(10000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);
    // Escape leaves the file unchanged, with no backup and no installed space file, and keeps the
    // VEXA marker.
    EXPECT_EQ(read_upper(o.state_dir, CONF).value_or(""), conf);
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/vexa/vexaconf.bak"));
    EXPECT_FALSE(upper_exists(o.state_dir, SPACE));
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/nurv/vexa/VEXA"));
}

}  // namespace
