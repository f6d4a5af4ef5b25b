// F4 on pmczzinst's board form: the second family's pictures read back from
// the terminal, and the form as it was, on the same page and field, once a
// key closed them.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "screen_harness.h"

using namespace screentest;

namespace {

const char PROMPT[] = "Please press any key when ready: ";

class PmczzDiagram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!is_root())
            GTEST_SKIP() << "screen tests run the programs in an emulated root (needs root)";
    }
};

// Leaving an address field runs idcheck in the root: let each key finish.
void settle(Session &s) { s.wait_quiet(300, 20000); }

Options root(const std::string &name, const char *conf, const std::string &text)
{
    Options o;
    o.state_dir = fresh_state(name);
    write_upper(o.state_dir, conf, text);
    return o;
}

void start(Session &s)
{
    ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
    settle(s);
}

// A bank read back: '1' where the lever stands on the ON side (the upper
// row; on a vertical bank the right column), '0' on the other.
std::string levers(const Session &s, int row, int col, int n, const std::string &lever, bool vertical = false)
{
    std::string p;
    for (int i = 0; i < n; i++) {
        bool on = (vertical ? s.cell(row + i, col + 1) : s.cell(row, col + i)).text == lever;
        bool off = (vertical ? s.cell(row + i, col) : s.cell(row + 1, col + i)).text == lever;
        p += on && !off ? '1' : off && !on ? '0' : '?';
    }
    return p;
}

// Opens the diagram with F4 (Control-F 4 where the terminal has no F4).
void open_diagram(Session &s, bool ctrl_f = false)
{
    if (ctrl_f)
        s.ctrl_f('4');
    else
        s.key(Key::F4);
    ASSERT_TRUE(s.wait_text(PROMPT, 10000)) << s.text();
    s.wait_quiet(300, 5000);
}

// The small 8K board of the first page, its vertical DS1 set for 0x200: in
// UTF-8, and outside it on the terminal's own graphics, never a '?'.
TEST_F(PmczzDiagram, VerticalDs1OnTheFirstPage)
{
    struct Term {
        const char *term, *lang, *lever;
    };
    for (const Term &t :
        {Term{"xterm", "C.UTF-8", "\u25a0"}, Term{"vt100", "", "\u25c6"}, Term{"ansi", "", "\u25a0"}}) {
        SCOPED_TRACE(t.term);
        Options o = root(std::string("pmdiagram-8k-") + t.term, "/etc/nurv/pczz/pczzconf", sample("pczzconf"));
        o.term = t.term;
        o.lang = t.lang;
        Session s(o, {PMCZZINST, "-p", "-i"});
        start(s);
        std::string before = s.text();
        auto cursor = s.cursor();
        open_diagram(s, std::string(t.term) == "ansi");
        std::string window = s.region(5, 13, 16, 60);
        EXPECT_EQ(window.find('?'), std::string::npos) << window;
        EXPECT_EQ(s.region(6, 15, 1, 39), "    Board Type: Nurv_8v(8K,RS232/RS422)") << window;
        EXPECT_EQ(s.region(7, 15, 1, 21), "   I/O Address: 0x200");
        EXPECT_EQ(s.region(8, 15, 1, 24), "Memory Address: 0x0D0000");
        EXPECT_EQ(s.region(9, 15, 1, 27), "    Board Size: Half Length");
        EXPECT_EQ(s.region(6, 61, 1, 3), "OFF");
        EXPECT_EQ(s.region(8, 61, 1, 3), "DS1");
        EXPECT_EQ(s.region(13, 17, 1, 5), "80186");
        // Switch 4 ON, then switches 3 to 1 for the code "100".
        EXPECT_EQ(levers(s, 6, 64, 4, t.lever, true), "1001") << window;
        EXPECT_EQ(s.region(20, 15, 1, 33), PROMPT);
        EXPECT_EQ(s.cursor(), std::make_pair(20, 48));
        s.type(" ");
        s.wait_quiet(300, 5000);
        EXPECT_EQ(s.text(), before);
        EXPECT_EQ(s.cursor(), cursor);
        EXPECT_FALSE(s.exited());
    }
}

// The j board of the second page, opened from its I/O field: DS1 for the
// port and the memory window, DS2 all OFF, the jumpers and their note.
TEST_F(PmczzDiagram, WideDs1OnTheSecondPageKeepsItsField)
{
    Options o = root("pmdiagram-16j", "/etc/nurv/pczz/pczzconf", sample("pczzconf"));
    Session s(o, {PMCZZINST, "-p", "-i"});
    start(s);
    s.key(Key::F3);  // board 2, on its board field
    settle(s);
    s.key(Key::Tab);
    settle(s);
    s.key(Key::Tab);  // the I/O field
    settle(s);
    std::string before = s.text();
    auto cursor = s.cursor();
    ASSERT_EQ(cursor.first, 10) << s.text();  // the I/O field
    open_diagram(s);
    std::string window = s.region(5, 1, 17, 78);
    EXPECT_EQ(levers(s, 6, 9, 11, "\u25a0"), "11011110001") << window;
    EXPECT_EQ(levers(s, 6, 21, 8, "\u25a0"), "00000000") << window;
    EXPECT_EQ(s.region(5, 8, 1, 2), "11");
    EXPECT_EQ(s.region(8, 13, 1, 3), "DS1");
    EXPECT_EQ(s.region(8, 24, 1, 3), "DS2");
    EXPECT_EQ(s.region(8, 39, 1, 24), "    Board Type: Nurv_16j");
    EXPECT_EQ(s.region(9, 39, 1, 21), "   I/O Address: 0x300");
    EXPECT_EQ(s.region(10, 39, 1, 24), "Memory Address: 0x0E0000");
    EXPECT_EQ(s.region(11, 39, 1, 27), "    Board Size: Full Length");
    EXPECT_EQ(s.region(15, 6, 1, 17), "J3  (64K Setting)");
    EXPECT_EQ(s.region(16, 10, 1, 42), "NOTE: All jumpers must be on pins 2 and 3.");
    s.type("q");  // any key: not the form's abort
    s.wait_quiet(300, 5000);
    EXPECT_EQ(s.text(), before);
    EXPECT_EQ(s.cursor(), cursor);
    EXPECT_FALSE(s.exited());
}

// A Wavelet Plus board: the four banks from the port, the window and the
// window size in its type.
TEST_F(PmczzDiagram, WaveletPlusBanks)
{
    Options o = root("pmdiagram-wavelet", "/etc/nurv/vexa/wavxconf",
        "config_begin\nboard\tNurv_Wavelet_Plus_16(16K)\n\tio 0x1A0\n\tmem 0x0C4000\n\tnports 16\nttyname ttyW\n"
        "altpin 1\nconfig_end\n");
    Session s(o, {PMCZZINST, "-s", "-i"});
    start(s);
    std::string before = s.text();
    open_diagram(s);
    std::string window = s.region(5, 1, 17, 78);
    const char *lever = "\u25a0";
    EXPECT_EQ(levers(s, 7, 45, 6, lever), "101001") << window;
    EXPECT_EQ(levers(s, 7, 52, 8, lever), "11001111") << window;
    EXPECT_EQ(levers(s, 7, 61, 8, lever), "00000000") << window;
    EXPECT_EQ(levers(s, 7, 70, 4, lever), "1011") << window;
    EXPECT_EQ(s.region(7, 42, 1, 3), "ON ");
    EXPECT_EQ(s.region(8, 42, 1, 3), "OFF");
    EXPECT_EQ(s.region(9, 71, 1, 2), "S4");
    EXPECT_EQ(s.region(12, 23, 1, 41), "    Board Type: Nurv_Wavelet_Plus_16(16K)");
    EXPECT_EQ(s.region(14, 23, 1, 24), "Memory Address: 0x0C4000");
    EXPECT_EQ(window.find("Board Size"), std::string::npos);
    s.type(" ");
    s.wait_quiet(300, 5000);
    EXPECT_EQ(s.text(), before);
}

// A Corvane ISA board has no picture: F4 changes nothing. The Zp board of
// the next page shows the PCI one.
TEST_F(PmczzDiagram, CorvaneIsaHasNoneItsZpNeighbourTheBoardOutline)
{
    Options o = root("pmdiagram-corv", "/etc/nurv/vexa/corvconf", sample("corvconf"));
    Session s(o, {PMCZZINST, "-a", "-i"});
    start(s);
    std::string before = s.text();
    s.key(Key::F4);
    s.wait_quiet(500, 5000);
    EXPECT_EQ(s.text(), before);
    s.key(Key::F3);
    settle(s);
    before = s.text();
    open_diagram(s);
    EXPECT_EQ(s.region(10, 29, 1, 24), "Board Type: Corvane_Zp_8") << s.text();
    EXPECT_EQ(s.region(11, 29, 1, 23), "Board Size: Half Length");
    EXPECT_EQ(s.region(20, 15, 1, 33), PROMPT);
    s.type(" ");
    s.wait_quiet(300, 5000);
    EXPECT_EQ(s.text(), before);
}

}  // namespace
