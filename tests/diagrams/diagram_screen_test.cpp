// F4 on vexainst's board screen: the diagram read back from the terminal,
// and the board screen as it was once a key closed it.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "screen_harness.h"

using namespace screentest;

namespace {

// Wraps board text in config_begin and config_end, followed by a fixed set of settings, so each
// case only varies its board.
std::string conf_of(const std::string &board)
{
    return "config_begin\n" + board + "ttyname tty\ncuname cu\nprname pr\nmajor 0\naltpin 0\nconfig_end\n";
}

// The default rest gives method Basic and status No; the Zvm and Gridlet cases pass their own.
std::string board(const char *type, const char *io, const char *mem, const char *rest = "\tmethod Basic\n\tstatus No\n")
{
    return std::string("board\t") + type + "\n\tio " + io + "\n\tmem " + mem + "\n" + rest;
}

// The UTF-8 square the test expects where a lever is drawn.
const char LEVER[] = "\u25a0";
// 33 characters long, which is the width the prompt region checks read.
const char PROMPT[] = "Please press any key when ready: ";

// Texts in diagram-window coordinates.
struct At {
    int row, col;
    const char *text;
};

// Rows and columns in texts are relative to the window's top and left. switch_row of -1 means no
// switch bank is checked. pattern holds one character per lever, read left to right.
struct Case {
    const char *name;
    std::string board;
    int top, left, height, width;  // the window on the screen
    std::vector<At> texts;
    std::vector<const char *> absent;  // nowhere in the window
    int switch_row = -1, switch_col = 0;
    const char *pattern = "";
};

// Lets gtest show a case by its name instead of dumping the struct's bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

const char *const KZ_REST = "\tmethod Basic\n\tstatus No\n";
const char *const ZVM_REST = "\tmethod Custom\n\tstatus Yes\n\tmodule ports\n\t\tnports 16\n\t\tid c\n";

const Case cases[] = {
    {"IsaVexzSwitch", board("Nurv_VEX/Z_(ISA)", "0x208", "0x000D0000"), 5, 1, 17, 78,
        {{7, 42, "    Board Type: ISA VEX/Z"}, {8, 42, "   I/O Address: 0x208"}, {9, 42, "Memory Address: 0x000D0000"},
            {3, 7, "CPU"}, {3, 39, "SCA"}, {0, 50, "4"}, {0, 53, "1"}, {2, 46, "OFF"}, {3, 51, "SW1"}, {5, 71, "Line2"},
            {9, 71, "Line1"}, {10, 39, "J1"}},
        {}, 1, 50, "1001"},
    {"EisaKzNoIoLine", board("Nurv_K/Z_(EISA)", "0x0", "0xF2000000"), 5, 1, 17, 78,
        {{8, 38, "    Board Type: EISA K/Z"}, {9, 38, "Memory Address: 0xF2000000"}, {4, 5, "80186"}, {4, 17, "MACH"},
            {1, 22, "J1"}},
        {"I/O", "SW1", "OFF"}},
    {"McVexzTypeOnly", board("Nurv_VEX/Z_(MC)", "0x0", "0x00"), 5, 1, 17, 78,
        {{8, 38, "    Board Type: MC VEX/Z"}, {9, 26, "U28"}, {2, 52, "J2"}}, {"I/O", "Memory"}},
    {"PciVexz", board("Nurv_VEX/Z_(PCI)", "0x0", "0x000000000"), 5, 13, 16, 60,
        {{5, 16, "Board Type: Nurv_VEX/Z_(PCI)"}, {6, 16, "Board Size: Half Length"}, {4, 2, "Line2"}, {8, 2, "Line1"}},
        {"I/O", "Memory"}},
    {"IsaZvmSwitch", board("Nurv_Zvm_(ISA)", "0x224", "0x000D8000", ZVM_REST), 5, 1, 17, 78,
        {{7, 42, "    Board Type: ISA PC/Zvm"}, {8, 42, "   I/O Address: 0x224"}, {3, 27, "MACH"}, {4, 54, "SW1"},
            {3, 51, "OFF"}},
        {"Line1"}, 2, 54, "1101"},
    {"IsaGridletSixSwitches", board("Nurv_Gridlet_(ISA)", "0x128", "0x000C8000", KZ_REST), 5, 1, 17, 78,
        {{9, 38, "    Board Type: ISA Gridlet"}, {10, 38, "   I/O Address: 0x128"},
            {11, 38, "Memory Address: 0x000C8000"}, {0, 30, "1"}, {0, 35, "6"}, {2, 36, "SW1"}},
        {}, 1, 30, "101101"},
};

class Diagram : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        if (!is_root())
            GTEST_SKIP() << "screen tests run the programs in an emulated root (needs root)";
    }
};

// Waits up to 15 s for the title, then for 300 ms of quiet output, so the snapshots taken next do
// not catch the screen mid-draw.
void start(Session &s)
{
    ASSERT_TRUE(s.wait_text("Board Configuration", 15000)) << s.text();
    ASSERT_TRUE(s.wait_quiet(300, 15000));
}

// Levers read back: '1' where the upper row holds one, '0' for the lower.
std::string levers(const Session &s, int row, int col, size_t n)
{
    std::string p;
    for (size_t i = 0; i < n; i++) {
        int c = col + static_cast<int>(i);
        bool up = s.cell(row, c).text == LEVER, down = s.cell(row + 1, c).text == LEVER;
        // A column with a lever in both rows or in neither gives '?', so a blank or doubled lever
        // fails the pattern comparison.
        p += up && !down ? '1' : down && !up ? '0' : '?';
    }
    return p;
}

TEST_P(Diagram, ShownForThePageAndGoneAfterAKey)
{
    const Case &c = GetParam();
    Options o;
    o.state_dir = fresh_state(std::string("diagram-") + c.name);
    write_upper(o.state_dir, "/etc/nurv/vexa/vexaconf", conf_of(c.board));
    Session s(o, {VEXAINST, "-e"});
    start(s);
    // Text and cursor are saved before F4 and compared after the closing key, showing that closing
    // the diagram restores the board screen exactly.
    std::string before = s.text();
    auto cursor = s.cursor();
    s.key(Key::F4);
    ASSERT_TRUE(s.wait_text(PROMPT, 10000)) << s.text();
    s.wait_quiet(300, 5000);

    std::string window = s.region(c.top, c.left, c.height, c.width);
    for (const At &t : c.texts)
        EXPECT_EQ(s.region(c.top + t.row, c.left + t.col, 1, static_cast<int>(strlen(t.text))), t.text)
            << t.text << "\n"
            << window;
    for (const char *a : c.absent)
        EXPECT_EQ(window.find(a), std::string::npos) << a << "\n" << window;
    // The prompt sits on the window's last row, two columns in. The cursor follows its 33
    // characters: left + 2 + 33 = left + 35.
    int prompt_row = c.top + c.height - 1;
    EXPECT_EQ(s.region(prompt_row, c.left + 2, 1, 33), PROMPT);
    EXPECT_EQ(s.cursor(), std::make_pair(prompt_row, c.left + 35));
    if (c.switch_row >= 0) {
        int r = c.top + c.switch_row, col = c.left + c.switch_col;
        EXPECT_EQ(levers(s, r, col, strlen(c.pattern)), c.pattern) << window;
        // Checks the first lever's own cell, on the upper row for '1' and the lower row for '0':
        // white foreground on a shown black background.
        Cell lever = s.cell(c.pattern[0] == '1' ? r : r + 1, col);
        EXPECT_EQ(lever.fg, 7);
        EXPECT_EQ(lever.shown_bg(), 0);
    }
    // Board, label, value and prompt colours.
    Cell board_cell = s.cell(c.top + 1, c.left + 1),
         label = s.cell(c.top + c.texts[0].row, c.left + c.texts[0].col + 6);
    EXPECT_EQ(board_cell.bg, 7);
    EXPECT_EQ(label.fg, 0);
    EXPECT_EQ(label.bg, 7);
    Cell prompt = s.cell(prompt_row, c.left + 2);
    EXPECT_EQ(prompt.fg, 1);
    EXPECT_EQ(prompt.bg, 7);

    // Any key closes the diagram; the whole screen and the cursor must match the saved snapshot,
    // and the program must still be running.
    s.type(" ");
    s.wait_quiet(300, 5000);
    EXPECT_EQ(s.text(), before);
    EXPECT_EQ(s.cursor(), cursor);
    EXPECT_FALSE(s.exited());
}

// Names each instance after its case, so a failure reads as IsaVexzSwitch and so on.
INSTANTIATE_TEST_SUITE_P(Boards, Diagram, ::testing::ValuesIn(cases),
    [](const ::testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

// Back on the field F4 was pressed on, on the second board's page.
TEST_F(Diagram, SecondPageKeepsItsField)
{
    Options o;
    o.state_dir = fresh_state("diagram-second");
    write_upper(o.state_dir, "/etc/nurv/vexa/vexaconf",
        conf_of(board("Nurv_K/Z_(ISA)", "0x108", "0x000D0000") +
            board("Nurv_Gridlet_(EISA)", "0x0", "0x000E0000", KZ_REST)));
    Session s(o, {VEXAINST, "-e"});
    start(s);
    // F3 moves to the second board's page.
    s.key(Key::F3);
    s.wait_quiet(600, 10000);
    s.key(Key::Down, 2);  // current board, type, memory
    s.wait_quiet(600, 10000);
    std::string before = s.text();
    auto cursor = s.cursor();
    s.key(Key::F4);
    ASSERT_TRUE(s.wait_text(PROMPT, 10000)) << s.text();
    s.wait_quiet(300, 5000);
    // The Gridlet EISA text shows the diagram follows the board of the current page, not the first
    // one.
    EXPECT_EQ(s.region(13, 38, 1, 28), "    Board Type: EISA Gridlet");
    EXPECT_EQ(s.region(14, 38, 1, 26), "Memory Address: 0x000E0000");
    s.type("q");  // any key: not the screen's abort
    s.wait_quiet(300, 5000);
    EXPECT_EQ(s.text(), before);
    EXPECT_EQ(s.cursor(), cursor);
    EXPECT_FALSE(s.exited());
}

// Outside a UTF-8 locale the terminal's own graphics stand in: on vt100 a
// lever is a diamond, on the code page 437 console the square itself; never
// a question mark, and no text comes out as line drawing.
TEST_F(Diagram, TerminalGraphicsOutsideUtf8)
{
    struct Term {
        const char *term, *lever, *mark, *bar;
    };
    // An empty lang leaves the session outside UTF-8. The expected strings are what the harness
    // reads back from each terminal's own graphics.
    for (const Term &t : {Term{"vt100", "\u25c6", "#", "\u23bd"}, Term{"ansi", "\u25a0", "\u2588", "_"}}) {
        SCOPED_TRACE(t.term);
        Options o;
        o.state_dir = fresh_state(std::string("diagram-c-") + t.term);
        o.term = t.term;
        o.lang = "";
        write_upper(o.state_dir, "/etc/nurv/vexa/vexaconf", conf_of(board("Nurv_K/Z_(ISA)", "0x108", "0x000D0000")));
        Session s(o, {VEXAINST, "-e"});
        start(s);
        // The start-up window's frame is gone from beside the address
        // fields, and the board window's right side stands in line.
        for (int r : {10, 11, 12}) {
            EXPECT_EQ(s.cell(r, 22).text, " ") << s.text();
            EXPECT_EQ(s.cell(r, 72).text, "\u2502") << s.text();
            EXPECT_EQ(s.cell(r, 79).text, "\u2592") << s.text();
        }
        std::string before = s.text();
        s.ctrl_f('4');  // the console has no F4 in its description
        ASSERT_TRUE(s.wait_text(PROMPT, 10000)) << s.text();
        s.wait_quiet(300, 5000);
        std::string window = s.region(5, 1, 17, 78);
        EXPECT_EQ(window.find('?'), std::string::npos) << window;
        // The four levers at columns 59 to 62: the first two in the upper row and the last two in
        // the lower, that is the pattern "1100".
        for (int c = 0; c < 4; c++) {
            EXPECT_EQ(s.cell(6, 59 + c).text, c < 2 ? t.lever : " ") << window;
            EXPECT_EQ(s.cell(7, 59 + c).text, c < 2 ? " " : t.lever) << window;
        }
        if (std::string(t.term) == "vt100") {
            EXPECT_TRUE(s.cell(7, 59).reverse);  // no colours: the switch body in reverse
        }
        EXPECT_EQ(s.region(12, 39, 1, 23), "    Board Type: ISA K/Z");
        EXPECT_EQ(s.region(5, 36, 1, 5), "J1-J4");
        EXPECT_EQ(s.cell(6, 37).text, t.mark);
        // The bar glyph differs by terminal: vt100 shows a scan-line character, while ansi shows a
        // plain underscore.
        EXPECT_EQ(s.cell(15, 13).text, t.bar);
        s.type(" ");
        s.wait_quiet(300, 5000);
        EXPECT_EQ(s.text(), before);
    }
}

// Not a check: what opening and closing one diagram sends.
TEST_F(Diagram, BytesToOpenAndClose)
{
    for (const char *term : {"xterm", "vt100"}) {
        Options o;
        o.state_dir = fresh_state(std::string("diagram-bytes-") + term);
        o.term = term;
        write_upper(o.state_dir, "/etc/nurv/vexa/vexaconf", conf_of(board("Nurv_VEX/Z_(ISA)", "0x208", "0x000D0000")));
        Session s(o, {VEXAINST, "-e"});
        start(s);
        // mark starts a new byte count, so open counts only what F4 sent up to the prompt, and
        // close counts what the closing key sent.
        s.mark();
        s.key(Key::F4);
        ASSERT_TRUE(s.wait_text(PROMPT, 10000));
        s.wait_quiet(300, 5000);
        size_t open = s.bytes_since_mark().size();
        s.mark();
        s.type(" ");
        s.wait_quiet(300, 5000);
        size_t close = s.bytes_since_mark().size();
        std::cout << "diagram bytes on " << term << ": open " << open << ", close " << close << "\n";
        // The sizes go into the test report as properties. Nothing here fails on their values.
        RecordProperty(std::string(term) + "_open", static_cast<int>(open));
        RecordProperty(std::string(term) + "_close", static_cast<int>(close));
    }
}

}  // namespace
