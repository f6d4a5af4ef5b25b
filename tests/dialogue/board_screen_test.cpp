// The board screen as a person uses it: vexainst -e in the emulated root.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "screen_harness.h"

using namespace screentest;

namespace {

// One K/Z ISA board at 0x108 with two lines, each with a 16-port kz concentrator (ids a and b).
// Tabs give the nesting depth, and the ttyname to altpin fields close the file.
const char ONE_KZ[] =
    "config_begin\n"
    "board\tNurv_K/Z_(ISA)\n\tio 0x108\n\tmem 0x000D0000\n\tmethod Basic\n\tstatus No\n"
    "\tline 0\n\t\tcable 8W/Direct\n\t\tspeed 14\n\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n"
    "\t\t\tnports 16\n\t\t\tid a\n"
    "\tline 1\n\t\tcable 8W/Direct\n\t\tspeed 14\n\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n"
    "\t\t\tnports 16\n\t\t\tid b\n"
    "ttyname tty\ncuname cu\nprname pr\nmajor 0\naltpin 0\n"
    "config_end\n";

// The Zvm ISA board, with one 16-port module, is spliced in just before "ttyname". That makes it
// the second board while the global fields stay last. io2 sets its I/O address.
std::string two_boards(const char *io2)
{
    std::string s = ONE_KZ;
    std::string second = std::string("board\tNurv_Zvm_(ISA)\n\tio ") + io2 +
        "\n\tmem 0x000D8000\n\tmethod Custom\n\tstatus Yes\n"
        "\tmodule ports\n\t\tnports 16\n\t\tid c\n";
    s.insert(s.find("ttyname"), second);
    return s;
}

// Leaving an address field runs idcheck in the root, which can take longer
// than a short pause in the output.
void settle(Session &s) { s.wait_quiet(600, 10000); }

// Each test runs vexainst in its own emulated root and is skipped unless the runner is root.
class BoardScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!is_root())
            GTEST_SKIP() << "screen tests run the programs in an emulated root (needs root)";
    }
    // The name keys a fresh state directory, so tests never share a root. conf is written as the
    // root's vexaconf.
    Options root(const std::string &name, const std::string &conf)
    {
        Options o;
        o.state_dir = fresh_state(name);
        write_upper(o.state_dir, "/etc/nurv/vexa/vexaconf", conf);
        return o;
    }
    // Starts vexainst -e (and extra options) and waits for the board screen.
    static void start(Session &s)
    {
        // Waiting for the title and then for a quiet pause makes sure the first paint is finished
        // before any key is sent.
        ASSERT_TRUE(s.wait_text("Board Configuration", 15000)) << s.text();
        ASSERT_TRUE(s.wait_quiet(300, 15000));
    }
    // Form row r is screen row r + 6, form column c screen column c + 8.
    static std::string form_text(const Session &s, int r, int c, int w) { return s.region(r + 6, c + 8, 1, w); }
};

// letters gives one line per character, at most two, with that character as the concentrator id.
// The letters[l] check stops at the terminator, so "" gives a board without lines and "a" gives
// one line.
std::string kz_board(const char *io, const char *letters = "")
{
    std::string s =
        std::string("board\tNurv_K/Z_(ISA)\n\tio ") + io + "\n\tmem 0x000D0000\n\tmethod Basic\n\tstatus No\n";
    for (int l = 0; l < 2 && letters[l]; l++)
        s += std::string("\tline ") + char('0' + l) +
            "\n\t\tcable 8W/Direct\n\t\tspeed 14\n\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n"
            "\t\t\tnports 16\n\t\t\tid " +
            letters[l] + "\n";
    return s;
}

// The same global fields as ONE_KZ, so the boards text is the only part that changes.
std::string conf_of(const std::string &boards)
{
    return "config_begin\n" + boards + "ttyname tty\ncuname cu\nprname pr\nmajor 0\naltpin 0\nconfig_end\n";
}

TEST_F(BoardScreen, OneBoardHidesCurrentBoardAndF3Beeps)
{
    Options o = root("dlg-one", ONE_KZ);
    Session s(o, {VEXAINST, "-e"});
    start(s);
    EXPECT_EQ(form_text(s, 0, 3, 42), "Total number of boards to be installed:  1");
    EXPECT_EQ(s.find("Current Board:"), std::nullopt);
    EXPECT_EQ(form_text(s, 4, 25, 38), "Adapter Type:  Nurv_K/Z_(ISA)         ");
    EXPECT_EQ(s.row(22), " Space=NextChoice                ArrowKeys=NextField                <ESC>=Abort ");
    EXPECT_EQ(s.row(23), " F1=Help            F2=Choices             F4=ShowBoard             F5=Continue ");
    Cell legend = s.cell(23, 3);
    EXPECT_TRUE(legend.bold);
    EXPECT_EQ(legend.fg, 7);
    EXPECT_EQ(legend.bg, 4);
    // Screen (6,52) is form row 0, column 44, the figure of the board count.
    EXPECT_EQ(s.cursor(), std::make_pair(6, 52));  // on the board count
    Cell label = s.cell(10, 33), value = s.cell(10, 49), title = s.cell(5, 31);
    EXPECT_EQ(label.fg, 2);
    EXPECT_EQ(value.fg, 6);
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.bg, 1);
    // The screen and bell count are taken before F3, so the test can show the key only beeped and
    // changed nothing.
    std::string before = s.text();
    int bells = s.bell_count();
    s.key(Key::F3);
    settle(s);
    EXPECT_GT(s.bell_count(), bells);
    EXPECT_EQ(s.text(), before);
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 1);
}

// With two boards, F3 steps to board 2, and Space on the current-board field wraps from board 2
// back to board 1. The cursor stays at (9,48), form row 3, column 40.
TEST_F(BoardScreen, SeveralBoardsF3AndSpaceMoveToTheNextBoard)
{
    Options o = root("dlg-two", two_boards("0x104"));
    Session s(o, {VEXAINST, "-e"});
    start(s);
    EXPECT_EQ(form_text(s, 3, 24, 17), "Current Board:  1");
    EXPECT_EQ(s.row(23), " F1=Help      F2=Choices       F3=NextBoard       F4=ShowBoard      F5=Continue ");
    s.key(Key::F3);
    settle(s);
    EXPECT_EQ(form_text(s, 3, 24, 17), "Current Board:  2");
    EXPECT_EQ(form_text(s, 4, 40, 14), "Nurv_Zvm_(ISA)");
    EXPECT_EQ(form_text(s, 5, 40, 5), "0x104");
    EXPECT_EQ(form_text(s, 8, 14, 27), "Number of PORTS modules:  1");
    EXPECT_EQ(s.cursor(), std::make_pair(9, 48));
    s.type(" ");  // on the current-board field: back to the first board
    settle(s);
    EXPECT_EQ(form_text(s, 3, 24, 17), "Current Board:  1");
    EXPECT_EQ(form_text(s, 4, 40, 14), "Nurv_K/Z_(ISA)");
    EXPECT_EQ(s.cursor(), std::make_pair(9, 48));
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit());
}

// Down goes straight from the count to the adapter type (screen row 10) because the current-board
// line is hidden. Space steps the type to the EISA variant. Leaving the field removes the I/O line
// and moves memory up to form row 5.
TEST_F(BoardScreen, IsaToEisaWithSpaceMovesTheRows)
{
    Options o = root("dlg-eisa", ONE_KZ);
    Session s(o, {VEXAINST, "-e"});
    start(s);
    s.key(Key::Down);  // count -> adapter type (the current board is hidden)
    settle(s);
    EXPECT_EQ(s.cursor(), std::make_pair(10, 48));
    s.type(" ");
    settle(s);
    EXPECT_EQ(form_text(s, 4, 40, 23), "Nurv_K/Z_(EISA)        ");
    EXPECT_EQ(form_text(s, 5, 26, 12), "I/O Address:");  // rows move only when the field is left
    s.key(Key::Down);
    settle(s);
    EXPECT_EQ(s.find("I/O Address:"), std::nullopt);
    EXPECT_EQ(form_text(s, 5, 23, 27), "Memory Address:  0x000D0000");
    EXPECT_EQ(form_text(s, 6, 24, 22), "TTY ID Select:  Manual");
    EXPECT_EQ(form_text(s, 7, 18, 28), "Installation Method:  Basic ");
    EXPECT_EQ(s.cursor(), std::make_pair(11, 48));  // on the memory address now at row 5
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit());
}

// Two Spaces raise the count from 1 to 3, but the boards and their pages appear only after Tab
// leaves the field. The new boards copy the first board's type and memory, with status No, at the
// next addresses 0x118 and 0x128. A third F3 wraps to board 1.
TEST_F(BoardScreen, RaisingTheBoardCountAddsBoardsAtFreeAddresses)
{
    Options o = root("dlg-count", ONE_KZ);
    Session s(o, {VEXAINST, "-e"});
    start(s);
    s.type("  ");  // 1 -> 3
    settle(s);
    EXPECT_EQ(form_text(s, 0, 44, 1), "3");
    EXPECT_EQ(s.find("Current Board:"), std::nullopt);  // the pages come when the field is left
    s.key(Key::Tab);
    settle(s);
    EXPECT_EQ(form_text(s, 3, 24, 17), "Current Board:  1");
    EXPECT_EQ(s.row(23), " F1=Help      F2=Choices       F3=NextBoard       F4=ShowBoard      F5=Continue ");
    s.key(Key::F3);
    settle(s);
    EXPECT_EQ(form_text(s, 0, 44, 1), "3");
    EXPECT_EQ(form_text(s, 3, 40, 1), "2");
    EXPECT_EQ(form_text(s, 4, 40, 14), "Nurv_K/Z_(ISA)");
    EXPECT_EQ(form_text(s, 5, 40, 5), "0x118");
    EXPECT_EQ(form_text(s, 6, 40, 10), "0x000D0000");
    EXPECT_EQ(form_text(s, 9, 40, 3), "No ");
    s.key(Key::F3);
    settle(s);
    EXPECT_EQ(form_text(s, 5, 40, 5), "0x128");
    s.key(Key::F3);
    settle(s);
    EXPECT_EQ(form_text(s, 3, 40, 1), "1");
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit());
}

// Whether /stand/unix.ncrm exists in the root decides if the K/Z board gets a DIM Module line.
// Each case gets its own state directory. With the line, the help text must still fit above the
// frame's bottom edge.
TEST_F(BoardScreen, DimLineOnlyWithTheNcrmKernel)
{
    for (bool ncrm : {false, true}) {
        Options o = root(ncrm ? "dlg-dim" : "dlg-nodim", two_boards("0x104"));
        if (ncrm)
            write_upper(o.state_dir, "/stand/unix.ncrm", "");
        Session s(o, {VEXAINST, "-e"});
        start(s);
        if (!ncrm) {
            EXPECT_EQ(s.find("DIM Module"), std::nullopt);
            EXPECT_EQ(form_text(s, 11, 3, 56), "Basic: Quick setup for K/HUB-16 concentrators with speed");
        } else {
            EXPECT_EQ(form_text(s, 10, 14, 29), "DIM Module Installation:  No ");
            // The explanatory text keeps all four rows inside the frame.
            EXPECT_EQ(form_text(s, 11, 3, 56), "Basic: Quick setup for K/HUB-16 concentrators with speed");
            EXPECT_EQ(form_text(s, 14, 10, 13), "individually.");
            EXPECT_EQ(s.cell(21, 7).text, "\u2514");
            EXPECT_EQ(s.cell(21, 20).text, "\u2500");
        }
        // The Zvm board never has the line.
        s.key(Key::F3);
        settle(s);
        EXPECT_EQ(s.find("DIM Module"), std::nullopt);
        s.key(Key::Escape);
        ASSERT_TRUE(s.wait_exit());
    }
}

// Two K/Z boards with two lines each. Space on board 1's DIM field sets Yes, and F3 shows board 2
// with Yes as well.
TEST_F(BoardScreen, DimSetOnOneBoardIsSetOnAll)
{
    Options o = root("dlg-dimall", conf_of(kz_board("0x108", "ab") + kz_board("0x118", "cd")));
    write_upper(o.state_dir, "/stand/unix.ncrm", "");
    Session s(o, {VEXAINST, "-e"});
    start(s);
    for (int i = 0; i < 6; i++)
        s.key(Key::Down);  // count, board, type, io, mem, tty, method, status -> DIM? step to it
    // The six Downs pass the address fields, where leaving runs idcheck, so the output settles
    // before the last two steps. The cursor then lands on screen row 16, form row 10.
    settle(s);
    s.key(Key::Down);
    s.key(Key::Down);
    settle(s);
    ASSERT_EQ(s.cursor(), std::make_pair(16, 48)) << s.text();
    s.type(" ");
    settle(s);
    EXPECT_EQ(form_text(s, 10, 40, 3), "Yes");
    s.key(Key::F3);
    settle(s);
    EXPECT_EQ(form_text(s, 3, 40, 1), "2");
    EXPECT_EQ(form_text(s, 10, 40, 3), "Yes");
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit());
}

// Both boards use 0x108, so leaving board 2's I/O field opens a warning and beeps. Any key closes
// the warning and leaves the cursor on the field. Space picks another address, which can then be
// left.
TEST_F(BoardScreen, TwoBoardsOnOneIoAddressKeepTheCursor)
{
    Options o = root("dlg-sameio", conf_of(kz_board("0x108", "ab") + kz_board("0x108", "cd")));
    Session s(o, {VEXAINST, "-e"});
    start(s);
    s.key(Key::F3);  // board 2, current-board field
    s.key(Key::Down);
    s.key(Key::Down);  // I/O address
    settle(s);
    ASSERT_EQ(s.cursor(), std::make_pair(11, 48));
    int bells = s.bell_count();
    s.key(Key::Down);
    ASSERT_TRUE(s.wait_text("WARNING: It appears that both Board 1 and Board 2"));
    settle(s);
    EXPECT_GT(s.bell_count(), bells);
    // The warning window's top-left corner is at screen (12,18), and its text starts three rows
    // and three columns inside.
    EXPECT_EQ(s.region(12 + 3, 18 + 3, 1, 47), "         have the same I/O Port Address: 0x108.");
    EXPECT_EQ(s.region(12 + 8, 18 + 3, 1, 25), "Hit any key to continue: ");
    s.type("x");
    settle(s);
    EXPECT_EQ(s.find("WARNING"), std::nullopt);
    EXPECT_EQ(s.cursor(), std::make_pair(11, 48));
    // A unique address can be left.
    s.type(" ");
    s.key(Key::Down);
    settle(s);
    EXPECT_EQ(s.find("WARNING"), std::nullopt);
    EXPECT_EQ(s.cursor(), std::make_pair(12, 48));
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit());
}

// A ctcard driver entry makes idcheck report 0x108 as taken, so a warning with background colour 1
// appears and the cursor stays on the I/O field. The memory warning that follows lets the cursor
// move on.
TEST_F(BoardScreen, IdcheckConflictsWarnInTheirWindows)
{
    Options o = root("dlg-idcheck", ONE_KZ);
    // The entry's 100 and 10f bound an I/O range that holds 0x108.
    write_upper(o.state_dir, "/etc/conf/sdevice.d/ctcard", "ctcard\tY\t1\t5\t1\t9\t100\t10f\t0\t0\n");
    Session s(o, {VEXAINST, "-e"});
    start(s);
    s.key(Key::Down);
    s.key(Key::Down);  // I/O 0x108
    s.key(Key::Down);
    ASSERT_TRUE(s.wait_text("WARNING: It appears that the 'ctcard' driver is using")) << s.text();
    settle(s);
    EXPECT_EQ(s.region(13, 21, 1, 42), "         the same I/O Port Address: 0x108.");
    EXPECT_EQ(s.region(16, 21, 1, 49), "reconfigure the 'ctcard' driver before installing");
    EXPECT_EQ(s.region(20, 21, 1, 34), "Please press any key to continue: ");
    Cell w = s.cell(12, 21);
    EXPECT_EQ(w.bg, 1);
    s.type("x");
    settle(s);
    EXPECT_EQ(s.find("WARNING"), std::nullopt);
    EXPECT_EQ(s.cursor(), std::make_pair(11, 48));
    // No entry claims 0x118, so leaving the field raises no warning.
    s.type(" ");  // 0x118 is free
    settle(s);
    EXPECT_EQ(form_text(s, 5, 40, 5), "0x118");
    s.key(Key::Down);
    settle(s);
    EXPECT_EQ(s.cursor(), std::make_pair(12, 48)) << s.text();
    // 0x000A0000 overlaps the console's video memory: a warning, then the move.
    s.key(Key::F2);
    settle(s);
    s.key(Key::Escape);  // the popup leaves the field unchanged
    settle(s);
    EXPECT_EQ(form_text(s, 6, 40, 10), "0x000D0000");
    // The memory choices step D0000 through F8000 and then wrap to A0000, which kd claims. The
    // warning quotes the range 0x000A0000 to 0x0A7FFF, matching the mem_check_range example.
    for (int i = 0; i < 6; i++)
        s.type(" ");  // D0000 D8000 E0000 E8000 F0000 F8000 -> wraps to A0000
    settle(s);
    EXPECT_EQ(form_text(s, 6, 40, 10), "0x000A0000");
    s.key(Key::Down);
    ASSERT_TRUE(s.wait_text("the same Memory Address range from")) << s.text();
    settle(s);
    EXPECT_NE(s.text().find("WARNING: It appears that the 'kd' driver is using"), std::string::npos);
    EXPECT_NE(s.text().find("0x000A0000 to 0x0A7FFF"), std::string::npos) << s.text();
    s.type("x");
    settle(s);
    EXPECT_EQ(s.find("WARNING"), std::nullopt);
    EXPECT_EQ(s.cursor(), std::make_pair(13, 48));  // the memory check lets the cursor go
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit());
}

// The count is raised, Tab adds the boards in memory, and a type is changed before typing q exits
// with status 1. The vexaconf must still match byte for byte, VEXA must read TRUE, and no .bak may
// exist.
TEST_F(BoardScreen, EscapeLeavesTheFileUnchanged)
{
    std::string conf = two_boards("0x104");
    Options o = root("dlg-esc", conf);
    Session s(o, {VEXAINST, "-e"});
    start(s);
    s.type("  ");     // count 2 -> 3 -> 4 (not left yet)
    s.key(Key::Tab);  // two boards added in the tree
    s.key(Key::Down);
    s.type(" ");  // and a type changed
    s.key(Key::Down);
    settle(s);
    s.type("q");
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/vexa/vexaconf").value_or(""), conf);
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/vexa/VEXA").value_or(""), "TRUE\n");
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/vexa/vexaconf.bak"));
}

// The field starts Manual without -i and Auto with it. Space copies the toggled choice to every
// board, as board 2 shows after F3. After F4 and closing the diagram, only the -i run keeps board
// 2's choice.
TEST_F(BoardScreen, TtyIdSelectionFollowsInstallMode)
{
    for (bool install : {false, true}) {
        Options o = root(install ? "dlg-tty-i" : "dlg-tty", two_boards("0x104"));
        std::vector<std::string> argv = {VEXAINST, "-e"};
        if (install)
            argv.push_back("-i");
        Session s(o, argv);
        start(s);
        EXPECT_EQ(form_text(s, 7, 24, 22), std::string("TTY ID Select:  ") + (install ? "Auto  " : "Manual"));
        // Space on the field copies the choice to every board.
        for (int i = 0; i < 5; i++)
            s.key(Key::Down);
        s.type(" ");
        s.key(Key::Down);
        s.key(Key::F3);
        settle(s);
        EXPECT_EQ(form_text(s, 7, 40, 6), install ? "Manual" : "Auto  ") << s.text();
        // A rebuild (F4 stores and rebuilds): without -i the field is
        // Manual again; with -i the choice stays.
        if (install) {
            // This sends four Downs in one call.
            s.key(Key::Down, 4);  // board 2: type, I/O, memory, TTY ID
            s.type(" ");          // back to Auto
            s.key(Key::Down);
        }
        s.key(Key::F4);
        settle(s);
        s.type(" ");  // closes the board's diagram
        settle(s);
        EXPECT_EQ(form_text(s, 7, 40, 6), install ? "Auto  " : "Manual") << s.text();
        s.key(Key::Escape);
        ASSERT_TRUE(s.wait_exit());
    }
}

// The popup is one row below the field and starts 20 columns left of the field's end. For example,
// top = 4 + 6 + 1 = 11 and left = 40 + 19 + 8 − 20 = 47. The first entry, at (12,48), is
// highlighted.
TEST_F(BoardScreen, ChoicesPopupAndHelp)
{
    Options o = root("dlg-popup", ONE_KZ);
    Session s(o, {VEXAINST, "-e"});
    start(s);
    s.key(Key::Down);  // adapter type
    s.key(Key::F2);
    settle(s);
    // Beside the field, one row lower and 20 columns further left.
    int top = 4 + 6 + 1, left = 40 + 19 + 8 - 20;  // 19: the longest choice
    EXPECT_EQ(s.region(top + 1, left + 1, 1, 19), "Nurv_K/Z_(ISA)     ");
    Cell hl = s.cell(top + 1, left + 1);
    EXPECT_EQ(hl.fg, 7);
    EXPECT_EQ(hl.bg, 4);
    EXPECT_EQ(s.region(top + 9, left + 1, 1, 19), "Nurv_Gridlet_(EISA)");
    s.key(Key::Down);
    s.key(Key::Down);
    s.key(Key::Enter);  // Nurv_Zvm_(ISA)
    settle(s);
    // Choosing the Zvm type sets the I/O address to 0x324 and replaces the lines with a PORTS
    // module count. It also drops the Basic help text.
    EXPECT_EQ(form_text(s, 4, 40, 14), "Nurv_Zvm_(ISA)");
    EXPECT_EQ(form_text(s, 5, 40, 5), "0x324");
    EXPECT_EQ(form_text(s, 8, 14, 27), "Number of PORTS modules:  1");
    EXPECT_EQ(s.find("Basic: Quick"), std::nullopt);
    EXPECT_EQ(s.cursor(), std::make_pair(10, 48));
    // F1 opens the help file for the field under the cursor. Any key closes it and brings back the
    // field's legend, which has no F3 with one board.
    s.key(Key::F1);
    ASSERT_TRUE(s.wait_text("[/etc/nurv/text/info/vexa_brdtype]"));
    settle(s);
    s.type("x");
    settle(s);
    EXPECT_EQ(s.find("vexa_brdtype"), std::nullopt);
    EXPECT_EQ(s.row(23), " F1=Help            F2=Choices             F4=ShowBoard             F5=Continue ");
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit());
}

// A help text the package did not install: the help window says so, and a
// key brings the board screen back with the dialogue as it was.
TEST_F(BoardScreen, MissingHelpTextIsSaidAndTheScreenGoesOn)
{
    // The help file for the count field is deleted inside the root. F1 must then show its path and
    // the system's error text, and a key must bring back the same legend.
    Options o = root("dlg-help-missing", ONE_KZ);
    ASSERT_EQ(run_in_root(o.state_dir, {"/bin/rm", "-f", "/etc/nurv/text/info/vexa_brdcnf"}), 0);
    Session s(o, {VEXAINST, "-e"});
    start(s);
    const std::string legend = s.row(23);
    s.key(Key::F1);
    ASSERT_TRUE(s.wait_text("This help text cannot be shown:")) << s.text();
    settle(s);
    EXPECT_TRUE(s.contains("/etc/nurv/text/info/vexa_brdcnf")) << s.text();
    EXPECT_TRUE(s.contains("No such file or directory")) << s.text();
    s.type("x");
    ASSERT_TRUE(s.wait_gone("This help text cannot be shown:")) << s.text();
    settle(s);
    EXPECT_TRUE(s.contains("Board Configuration")) << s.text();
    EXPECT_EQ(s.row(23), legend);
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit());
}

// Five keys with no meaning here (x, 7, F9, Home, Backspace) must each beep without changing the
// screen.
TEST_F(BoardScreen, UnexpectedKeysBeepAndChangeNothing)
{
    Options o = root("dlg-keys", two_boards("0x104"));
    Session s(o, {VEXAINST, "-e"});
    start(s);
    std::string before = s.text();
    int bells = s.bell_count();
    s.type("x7");
    s.key(Key::F9);
    s.key(Key::Home);
    s.key(Key::Backspace);
    settle(s);
    EXPECT_GE(s.bell_count(), bells + 5);
    EXPECT_EQ(s.text(), before);
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 1);
}

// There are ten boards: eight K/Z boards, a 4k board with only a port count, and MyKZcard.
// Single-figure fields show 10 as "*". F3 walks to board 9, then board 10, then wraps to 1.
TEST_F(BoardScreen, OddConfigurationsStillDraw)
{
    // Eight boards, a board of the 4k family and a board type word the
    // reader guesses from.
    std::string boards;
    const char *io[] = {"0x108", "0x118", "0x128", "0x208", "0x228", "0x308", "0x328", "0x108"};
    for (int i = 0; i < 8; i++)
        boards += kz_board(io[i]);
    boards += "board\tNurv_4k\n\tnports 4\nboard\tMyKZcard\n\tio 0x208\n\tmem 0x000D0000\n";
    Options o = root("dlg-odd", conf_of(boards));
    Session s(o, {VEXAINST, "-e"});
    start(s);
    EXPECT_EQ(form_text(s, 0, 3, 42), "Total number of boards to be installed:  *") << s.text();
    EXPECT_EQ(form_text(s, 3, 40, 1), "1");
    for (int i = 0; i < 8; i++)
        s.key(Key::F3);
    settle(s);
    EXPECT_EQ(form_text(s, 3, 40, 1), "9");
    EXPECT_EQ(form_text(s, 4, 40, 7), "Nurv_4k");
    EXPECT_EQ(s.find("I/O Address:"), std::nullopt);
    int bells = s.bell_count();
    // F5 only beeps on the 4k board.
    s.key(Key::F5);  // no screen behind it
    settle(s);
    EXPECT_GT(s.bell_count(), bells);
    s.key(Key::F3);  // the guessed type is a K/Z ISA board
    settle(s);
    EXPECT_EQ(form_text(s, 3, 40, 1), "*");
    EXPECT_EQ(form_text(s, 4, 40, 14), "Nurv_K/Z_(ISA)");
    EXPECT_EQ(form_text(s, 5, 40, 5), "0x208");
    s.key(Key::F3);  // and round to the first; no board was lost
    settle(s);
    EXPECT_EQ(form_text(s, 3, 40, 1), "1");
    EXPECT_EQ(form_text(s, 0, 44, 1), "*");
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 1);
}

// Bytes sent for the first paint and for single keys (reported).
TEST_F(BoardScreen, BytesWritten)
{
    // This records the byte count of the first paint and the median bytes sent per arrow key and
    // per Space. Space must cost under a tenth of the first paint.
    Options o = root("dlg-bytes", two_boards("0x104"));
    Session s(o, {VEXAINST, "-e"});
    start(s);
    size_t first = s.bytes().size();
    std::vector<size_t> space, arrow;
    // Alternating Down and Up moves between the count and the current board six times. mark()
    // restarts the counter for each key.
    for (int i = 0; i < 6; i++) {
        s.mark();
        s.key(i % 2 ? Key::Up : Key::Down);  // board count <-> current board
        settle(s);
        arrow.push_back(s.bytes_since_mark().size());
    }
    s.key(Key::Down);
    s.key(Key::Down);  // adapter type
    settle(s);
    for (int i = 0; i < 7; i++) {
        s.mark();
        s.type(" ");
        settle(s);
        space.push_back(s.bytes_since_mark().size());
    }
    std::sort(space.begin(), space.end());
    std::sort(arrow.begin(), arrow.end());
    // Index size/2 of the sorted list is the middle entry for seven Spaces, and the upper of the
    // two middle entries for six arrow moves.
    std::cout << "board screen bytes: first paint " << first << ", Space median " << space[space.size() / 2]
              << ", arrow median " << arrow[arrow.size() / 2] << "\n";
    RecordProperty("first_paint", static_cast<int>(first));
    RecordProperty("space_median", static_cast<int>(space[space.size() / 2]));
    RecordProperty("arrow_median", static_cast<int>(arrow[arrow.size() / 2]));
    EXPECT_LT(space[space.size() / 2], first / 10);
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit());
}

}  // namespace
