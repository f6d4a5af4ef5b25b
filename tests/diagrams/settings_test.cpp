// Switch patterns per board kind, and the pictures' cells composed for them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "diagrams/canvas.h"
#include "diagrams/layout.h"
#include "diagrams/settings.h"
#include "support/attribs.h"

using namespace diagrams;

namespace {

struct Case {
    SwitchTable table;
    const char *io;
    const char *pattern;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.io; }

class Patterns : public ::testing::TestWithParam<Case> { };

TEST_P(Patterns, FromTheIoText)
{
    const Case &c = GetParam();
    EXPECT_EQ(switch_pattern(c.table, c.io), c.pattern) << c.io;
}

INSTANTIATE_TEST_SUITE_P(Table, Patterns,
    ::testing::Values(Case{SwitchTable::KzVexz, "0x108", "1100"}, Case{SwitchTable::KzVexz, "0x118", "1010"},
        Case{SwitchTable::KzVexz, "0x128", "1110"}, Case{SwitchTable::KzVexz, "0x208", "1001"},
        Case{SwitchTable::KzVexz, "0x228", "1101"}, Case{SwitchTable::KzVexz, "0x308", "1011"},
        Case{SwitchTable::KzVexz, "0x328", "1111"},
        // Zvm boards sit four lower; their 0x108 is no setting at all.
        Case{SwitchTable::Zvm, "0x104", "1100"}, Case{SwitchTable::Zvm, "0x224", "1101"},
        Case{SwitchTable::Zvm, "0x324", "1111"}, Case{SwitchTable::Zvm, "0x108", "0000"},
        Case{SwitchTable::KzVexz, "0x104", "0000"}, Case{SwitchTable::KzVexz, "", "0000"},
        // Compared as text: another spelling of the same number is not in the table.
        Case{SwitchTable::KzVexz, "0X208", "0000"}, Case{SwitchTable::KzVexz, "0x208 ", "0000"},
        Case{SwitchTable::Gridlet, "0x108", "111101"}, Case{SwitchTable::Gridlet, "0x118", "011101"},
        Case{SwitchTable::Gridlet, "0x128", "101101"}, Case{SwitchTable::Gridlet, "0x208", "111110"},
        Case{SwitchTable::Gridlet, "0x228", "101110"}, Case{SwitchTable::Gridlet, "0x308", "111100"},
        Case{SwitchTable::Gridlet, "0x328", "101100"}, Case{SwitchTable::Gridlet, "0x300", "101010"},
        Case{SwitchTable::Gridlet, "0x104", "101010"}));

// The second family's banks, each drawn left to right (a vertical DS1 top
// to bottom), '1' for ON.
struct Setting {
    const char *bank;
    std::string shown;
    const char *want;
};

void PrintTo(const Setting &c, std::ostream *os) { *os << c.bank; }

class SecondFamily : public ::testing::TestWithParam<Setting> { };

TEST_P(SecondFamily, BankShowsTheAddress) { EXPECT_EQ(GetParam().shown, GetParam().want) << GetParam().bank; }

INSTANTIATE_TEST_SUITE_P(Table, SecondFamily,
    ::testing::Values(
        // 4w: the K/Z codes at the round addresses.
        Setting{"4w 0x100", switch_pattern(SwitchTable::Pc4w, "0x100"), "1100"},
        Setting{"4w 0x200", switch_pattern(SwitchTable::Pc4w, "0x200"), "1001"},
        Setting{"4w 0x108", switch_pattern(SwitchTable::Pc4w, "0x108"), "0000"},
        // Vertical DS1: switch 4 always ON, then switches 3, 2, 1 from the
        // code's third, second and first figure.
        Setting{"8K 0x100", vertical_ds1(SmallDs1::Board8k, "0x100"), "1100"},
        Setting{"8K 0x220", vertical_ds1(SmallDs1::Board8k, "0x220"), "1101"},
        Setting{"8K 0x300", vertical_ds1(SmallDs1::Board8k, "0x300"), "1011"},
        Setting{"8K 0x104", vertical_ds1(SmallDs1::Board8k, "0x104"), "1000"},
        Setting{"Zk 0x104", vertical_ds1(SmallDs1::BoardZk, "0x104"), "1100"},
        Setting{"Zk 0x324", vertical_ds1(SmallDs1::BoardZk, "0x324"), "1111"},
        Setting{"Zk 0x100", vertical_ds1(SmallDs1::BoardZk, "0x100"), "1000"},
        // 64K and j boards: positions 11 to 9 the reversed I/O code, 8 to 1
        // address bits 23 to 16 with a clear bit ON.
        Setting{"8j 0x200 0x0D0000", wide_ds1("0x200", "0x0D0000"), "10011110010"},
        Setting{"8v 0x300 0xE00000", wide_ds1("0x300", "0xE00000"), "11000011111"},
        Setting{"8v 0x100 0xD80000", wide_ds1("0x100", "0xD80000"), "00100100111"},
        Setting{"short, lower case", wide_ds1("0x110", "0xd0000"), "01011110010"},
        Setting{"unknown window", wide_ds1("0x120", "0x0A0000"), "01100000000"},
        Setting{"unknown port", wide_ds1("0x104", "0x0C0000"), "00011110011"},
        Setting{"no number", wide_ds1("0x200", "0x0D0000 "), "10000000000"},
        // Wavelet S1 by port, S2 by window.
        Setting{"S1 0x1A0", switch_pattern(SwitchTable::WaveletS1, "0x1A0"), "101001"},
        Setting{"S1 0x2B0", switch_pattern(SwitchTable::WaveletS1, "0x2B0"), "001010"},
        Setting{"S1 0x104", switch_pattern(SwitchTable::WaveletS1, "0x104"), "101010"},
        Setting{"S2 0x0A0000", wavelet_s2("0x0A0000"), "10101111"},
        Setting{"S2 0x0C4000", wavelet_s2("0x0C4000"), "11001111"},
        Setting{"S2 0x0DC000", wavelet_s2("0x0DC000"), "01001111"},
        Setting{"S2 0xd8000", wavelet_s2("0xd8000"), "01001111"},
        Setting{"S2 0x0FC000", wavelet_s2("0x0FC000"), "00001111"},
        Setting{"S2 0xF30000", wavelet_s2("0xF30000"), "00110000"},
        Setting{"S2 0xF70000", wavelet_s2("0xF70000"), "00010000"},
        Setting{"S2 between windows", wavelet_s2("0x0D2000"), "10101010"},
        Setting{"S2 0xF80000", wavelet_s2("0xF80000"), "10101010"},
        Setting{"S2 0x0B0000", wavelet_s2("0x0B0000"), "10101010"},
        // S4 by the window size in the type, then the window's place.
        Setting{"S4 16K 0x0C4000", wavelet_s4("Nurv_Wavelet_Plus_16(16K)", "0x0C4000"), "1011"},
        Setting{"S4 16K 0x0D0000", wavelet_s4("Nurv_Wavelet_Plus_8(16K)", "0x0D0000"), "1111"},
        Setting{"S4 16K 0x0E8000", wavelet_s4("Nurv_Wavelet_Plus_24(16K)", "0x0E8000"), "0111"},
        Setting{"S4 16K 0x0FC000", wavelet_s4("Nurv_Wavelet_Plus_32(16K)", "0x0FC000"), "0011"},
        Setting{"S4 16K 0xF50000", wavelet_s4("Nurv_Wavelet_Plus_32(16K)", "0xF50000"), "1111"},
        Setting{"S4 32K 0x0A0000", wavelet_s4("Nurv_Wavelet_Plus_16(32K)", "0x0A0000"), "1110"},
        Setting{"S4 32K 0xd8000", wavelet_s4("Nurv_Wavelet_Plus_16(32K)", "0xd8000"), "0110"},
        Setting{"S4 32K 0x0C4000", wavelet_s4("Nurv_Wavelet_Plus_16(32K)", "0x0C4000"), "0000"},
        Setting{"S4 64K", wavelet_s4("Nurv_Wavelet_Plus_8(64K)", "0x0D0000"), "0000"}),
    [](const ::testing::TestParamInfo<Setting> &i) { return "case" + std::to_string(i.index); });

TEST(MemoryValue, OnlyAHexNumber)
{
    EXPECT_EQ(memory_value("0x0D0000"), 0x0D0000);
    EXPECT_EQ(memory_value("0Xd0000"), 0x0D0000);
    for (const char *bad : {"", "0x", "D0000", "0x0D0000 ", "0x0G0000", "-0x1", "0x123456789"})
        EXPECT_EQ(memory_value(bad), -1) << bad;
}

const char *const VEXA_TYPES[] = {"Nurv_K/Z_(ISA)", "Nurv_K/Z_(EISA)", "Nurv_K/Z_(MC)", "Nurv_VEX/Z_(ISA)",
    "Nurv_VEX/Z_(EISA)", "Nurv_VEX/Z_(MC)", "Nurv_Zvm_(ISA)", "Nurv_Zvm_(EISA)", "Nurv_Zvm_(MC)", "Nurv_VEX/Z_(PCI)",
    "Nurv_Zvm_(PCI)", "Nurv_Gridlet_(ISA)", "Nurv_Gridlet_(EISA)", "Nurv_Gridlet_(MC)"};

std::string row_text(const Canvas &cv, int r, int c, int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += static_cast<char>(cv.at(r, c + i).ch);
    return s;
}

// Nothing of a picture may hide another: every label, the text block and
// each switch's lever come out where the layout puts them.
void check_readable(const Layout &l, const Values &v)
{
    Canvas cv = compose(l, v);
    auto readable = [&](int r, int c, const char *text) {
        int n = static_cast<int>(strlen(text));
        ASSERT_TRUE(cv.inside(r, c) && cv.inside(r, c + n - 1)) << text;
        EXPECT_EQ(row_text(cv, r, c, n), text);
    };
    for (const Label &t : l.labels)
        readable(t.row, t.col, t.text);
    for (const Block &b : l.blocks) {
        if (b.label) {
            readable(b.row, b.col, b.label);
        }
    }
    for (const Connector &k : l.connectors)
        readable(k.label.row, k.label.col, k.label.text);
    int r = l.text.first_row;
    for (const TextLine &line : l.text.lines) {
        readable(r, l.text.label_col, line.label);
        r++;
    }
    for (const SwitchBank &s : l.switches)
        for (int i = 0; i < s.positions; i++) {
            Point a = s.vertical ? Point{s.row + i, s.col} : Point{s.row, s.col + i};
            Point b = s.vertical ? Point{s.row + i, s.col + 1} : Point{s.row + 1, s.col + i};
            EXPECT_NE(cv.at(a.row, a.col).ch == LEVER, cv.at(b.row, b.col).ch == LEVER) << "position " << i;
        }
    EXPECT_EQ(row_text(cv, l.prompt_row, 2, 33), PROMPT);
    // The picture stays inside its window and off the prompt's row.
    for (int c = 0; c < 2; c++)
        EXPECT_EQ(cv.at(l.prompt_row, c).lines, 0);
}

TEST(Layouts, EveryLabelReadableAndEveryLeverShown)
{
    for (const char *type : VEXA_TYPES) {
        const Layout *l = vexa_layout(type);
        ASSERT_NE(l, nullptr) << type;
        SCOPED_TRACE(type);
        check_readable(*l, {type, "0x328", "0x000D0000"});
    }
}

const char *const PMCZZ_TYPES[] = {"Nurv_4k(PCI)", "Nurv_8k(PCI)", "Corvane_Zp_8", "Corvane_Zp_16", "Nurv_2v(8K,RS232)",
    "Nurv_4v(8K,RS232/RS422)", "Nurv_8v(8K,RS232/RS422)", "PC/4w(8K)", "PC/8w(8K)", "Nurv_4k", "Nurv_8k",
    "Nurv_4v(64K,RS232)", "Nurv_8v(64K,RS232)", "Nurv_16v(64K,RS232)", "Nurv_8j", "Nurv_16j", "Nurv_2v(8K,MC,RS232)",
    "Nurv_4v(8K,MC,RS232)", "Nurv_8v(8K,MC,RS232)", "Nurv_4j_(MC)", "Nurv_8j_(MC)", "Nurv_16j_(MC)",
    "Nurv_Wavelet_Plus(MC)_8", "Nurv_Wavelet_Plus(MC)_16", "Nurv_Wavelet_Plus(MC)_24", "Nurv_Wavelet_Plus(MC)_32",
    "Nurv_Wavelet_4", "Nurv_Wavelet_8", "Nurv_Wavelet_Plus_8(16K)", "Nurv_Wavelet_Plus_8(32K)",
    "Nurv_Wavelet_Plus_8(64K)", "Nurv_Wavelet_Plus_16(16K)", "Nurv_Wavelet_Plus_16(32K)", "Nurv_Wavelet_Plus_16(64K)",
    "Nurv_Wavelet_Plus_24(16K)", "Nurv_Wavelet_Plus_24(32K)", "Nurv_Wavelet_Plus_24(64K)", "Nurv_Wavelet_Plus_32(16K)",
    "Nurv_Wavelet_Plus_32(32K)", "Nurv_Wavelet_Plus_32(64K)"};

TEST(Layouts, EverySecondFamilyLabelReadableAndEveryLeverShown)
{
    for (const char *type : PMCZZ_TYPES) {
        const Layout *l = pmczz_layout(type);
        ASSERT_NE(l, nullptr) << type;
        SCOPED_TRACE(type);
        check_readable(*l, {type, "0x320", "0x0D0000"});
    }
    // The Corvane ISA, EISA and MicroChannel boards have none.
    for (const char *type : {"Corvane_8_(ISA,16K)", "Corvane_16_(EISA)", "Corvane_8_(MC,256K)", "Nurv_K/Z_(ISA)", ""})
        EXPECT_EQ(pmczz_layout(type), nullptr) << type;
}

TEST(Layouts, TypesWithoutAPicture)
{
    EXPECT_EQ(vexa_layout(""), nullptr);
    EXPECT_EQ(vexa_layout("Nurv_K/Z_(ISA) "), nullptr);  // the page's text comes trimmed
    EXPECT_EQ(vexa_layout("Nurv_4k"), nullptr);
}

// The worked example: 0x208 on a VEX/Z ISA board is up, down, down, up.
TEST(Layouts, IsaVexzAt208)
{
    const Layout *l = vexa_layout("Nurv_VEX/Z_(ISA)");
    Canvas cv = compose(*l, {"Nurv_VEX/Z_(ISA)", "0x208", "0x000D0000"});
    std::string text = plain_text(cv);
    EXPECT_EQ(row_text(cv, 0, 49, 6), " 4  1 ");  // the numbers clear the edge around them
    std::string up, down;
    for (int c = 50; c <= 53; c++) {
        up += cv.at(1, c).ch == LEVER ? 'o' : '.';
        down += cv.at(2, c).ch == LEVER ? 'o' : '.';
    }
    EXPECT_EQ(up, "o..o");
    EXPECT_EQ(down, ".oo.");
    EXPECT_EQ(row_text(cv, 7, 42, 25), "    Board Type: ISA VEX/Z");
    EXPECT_EQ(row_text(cv, 8, 42, 21), "   I/O Address: 0x208");
    EXPECT_EQ(row_text(cv, 9, 42, 26), "Memory Address: 0x000D0000");
    // The connectors join the board's edge.
    EXPECT_EQ(line_char(cv.at(4, 70).lines), 195);
    EXPECT_EQ(line_char(cv.at(4, 76).lines), 191);
}

TEST(Layouts, EisaAndMcShowFewerLines)
{
    Canvas e = compose(*vexa_layout("Nurv_K/Z_(EISA)"), {"Nurv_K/Z_(EISA)", "", "0xF2000000"});
    EXPECT_EQ(row_text(e, 8, 38, 24), "    Board Type: EISA K/Z");
    EXPECT_EQ(row_text(e, 9, 38, 26), "Memory Address: 0xF2000000");
    EXPECT_EQ(plain_text(e).find("I/O"), std::string::npos);
    Canvas m = compose(*vexa_layout("Nurv_Gridlet_(MC)"), {"Nurv_Gridlet_(MC)", "", ""});
    EXPECT_EQ(row_text(m, 8, 38, 22), "Board Type: MC Gridlet");
    EXPECT_EQ(plain_text(m).find("Memory"), std::string::npos);
}

TEST(Layouts, PciShowsTheTypeName)
{
    Canvas z = compose(*vexa_layout("Nurv_Zvm_(PCI)"), {"Nurv_Zvm_(PCI)", "", ""});
    EXPECT_EQ(row_text(z, 5, 28, 26), "Board Type: Nurv_Zvm_(PCI)");
    EXPECT_EQ(row_text(z, 6, 28, 23), "Board Size: Half Length");
    EXPECT_EQ(z.at(2, 20).style, Style::Chip);
    Canvas v = compose(*vexa_layout("Nurv_VEX/Z_(PCI)"), {"Nurv_VEX/Z_(PCI)", "", ""});
    EXPECT_EQ(row_text(v, 5, 16, 28), "Board Type: Nurv_VEX/Z_(PCI)");
    EXPECT_EQ(v.at(2, 20).style, Style::Board);
    // Connector labels on the shade's first and last rows, the shade between.
    EXPECT_EQ(row_text(v, 4, 2, 5), "Line2");
    EXPECT_EQ(row_text(v, 8, 2, 5), "Line1");
    EXPECT_EQ(v.at(6, 4).ch, SHADE);
}

// A bank read back from the cells: '1' where the upper (vertical: right)
// cell holds the lever, '0' where the other one does.
std::string levers(const Canvas &cv, int row, int col, int n, bool vertical = false)
{
    std::string p;
    for (int i = 0; i < n; i++) {
        const Cell &on = vertical ? cv.at(row + i, col + 1) : cv.at(row, col + i);
        const Cell &off = vertical ? cv.at(row + i, col) : cv.at(row + 1, col + i);
        p += on.ch == LEVER && off.ch != LEVER ? '1' : off.ch == LEVER && on.ch != LEVER ? '0' : '?';
    }
    return p;
}

Canvas pmczz(const char *type, const char *io, const char *mem)
{
    return compose(*pmczz_layout(type), {type, io, mem});
}

// The worked examples, read off the pictures where the banks stand.
TEST(SecondFamilyLayouts, JBoardBanksAndJumpers)
{
    Canvas cv = pmczz("Nurv_8j", "0x200", "0x0D0000");
    EXPECT_EQ(levers(cv, 1, 8, 11), "10011110010");
    EXPECT_EQ(levers(cv, 1, 20, 8), "00000000");  // DS2
    EXPECT_EQ(cv.at(0, 9).lines, 0);              // the top edge stops short of the numbers
    EXPECT_NE(cv.at(0, 12).lines, 0);
    EXPECT_EQ(row_text(cv, 3, 38, 23), "    Board Type: Nurv_8j");
    EXPECT_EQ(row_text(cv, 4, 38, 21), "   I/O Address: 0x200");
    EXPECT_EQ(row_text(cv, 6, 38, 27), "    Board Size: Full Length");
    EXPECT_EQ(cv.at(10, 2).ch, FULL);
    EXPECT_EQ(line_char(cv.at(10, 0).lines), 179);  // the edge beside J3's mark
    Canvas v = pmczz("Nurv_8v(64K,RS232)", "0x300", "0xE00000");
    EXPECT_EQ(levers(v, 1, 33, 8), "00011111");
    EXPECT_EQ(row_text(v, 8, 3, 24), "Memory Address: 0xE00000");
}

TEST(SecondFamilyLayouts, VerticalDs1OfTheSmallBoards)
{
    Canvas cv = pmczz("Nurv_2v(8K,RS232)", "0x220", "0x0C2000");
    EXPECT_EQ(levers(cv, 1, 51, 4, true), "1101");
    EXPECT_EQ(row_text(cv, 9, 10, 27), "    Board Size: Half Length");
    Canvas zk = pmczz("Nurv_8k", "0x304", "0x0C8000");
    EXPECT_EQ(levers(zk, 1, 51, 4, true), "1011");
    EXPECT_EQ(row_text(zk, 7, 16, 23), "    Board Type: Nurv_8k");
    EXPECT_EQ(row_text(zk, 2, 22, 4), "UART");
}

TEST(SecondFamilyLayouts, WaveletBanks)
{
    Canvas plus = pmczz("Nurv_Wavelet_Plus_16(16K)", "0x1A0", "0x0C4000");
    EXPECT_EQ(levers(plus, 2, 44, 6), "101001");
    EXPECT_EQ(levers(plus, 2, 51, 8), "11001111");
    EXPECT_EQ(levers(plus, 2, 60, 8), "00000000");
    EXPECT_EQ(levers(plus, 2, 69, 4), "1011");
    EXPECT_EQ(row_text(plus, 4, 70, 2), "S4");
    EXPECT_EQ(row_text(plus, 2, 41, 3), "ON ");
    EXPECT_EQ(row_text(plus, 7, 22, 41), "    Board Type: Nurv_Wavelet_Plus_16(16K)");
    // Without S4 the banks start five columns further right.
    Canvas plain = pmczz("Nurv_Wavelet_8", "0x1A0", "0x0C4000");
    EXPECT_EQ(levers(plain, 2, 49, 6), "101001");
    EXPECT_EQ(row_text(plain, 4, 50, 2), "S1");
    EXPECT_EQ(row_text(plain, 4, 66, 2), "S3");
    EXPECT_EQ(plain_text(plain).find("S4"), std::string::npos);
}

TEST(SecondFamilyLayouts, TypeOnlyPictures)
{
    Canvas mc = pmczz("Nurv_16j_(MC)", "0x0", "0x00");
    EXPECT_EQ(row_text(mc, 6, 38, 29), "    Board Type: Nurv_16j_(MC)");
    EXPECT_EQ(row_text(mc, 7, 38, 27), "    Board Size: Full Length");
    EXPECT_EQ(plain_text(mc).find("Address"), std::string::npos);
    Canvas corv = pmczz("Corvane_Zp_8", "", "");
    EXPECT_EQ(row_text(corv, 5, 16, 24), "Board Type: Corvane_Zp_8");
    Canvas pci = pmczz("Nurv_4k(PCI)", "", "");
    EXPECT_EQ(row_text(pci, 5, 28, 24), "Board Type: Nurv_4k(PCI)");
    EXPECT_EQ(pci.at(2, 20).style, Style::Chip);
}

std::string io_pattern(const Values &v) { return v.io; }

// A vertical bank: '0' in the left column, '1' in the right.
TEST(Painter, VerticalBank)
{
    Layout l{"X", "", 6, 10, 0, 0, {}, {}, {}, {}, {{1, 4, 3, true, io_pattern}}, {}, {0, 0, 0, {}}, 5};
    Canvas cv = compose(l, {"", "011", ""});
    EXPECT_EQ(plain_text(cv), "\n    o=\n    =o\n    =o\n\n  " + std::string(PROMPT).substr(0, 8) + "\n");
}

// The terminal's acsc as curses keeps it: the mapped character with the
// line-drawing attribute; a key it lacks keeps an ASCII default.
std::string acsc;
chtype from_acsc(char k)
{
    for (size_t i = 0; i + 1 < acsc.size(); i += 2)
        if (acsc[i] == k)
            return static_cast<unsigned char>(acsc[i + 1]) | A_ALTCHARSET;
    return '#';
}

// The glyphs outside a UTF-8 locale: the character itself where the terminal
// has it, else the nearest, and never a question mark.
TEST(Glyphs, NearestTheTerminalHas)
{
    acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";  // vt100
    EXPECT_EQ(glyph_acs_key(LEVER, from_acsc), '`');
    EXPECT_EQ(glyph_acs_key(LOWER, from_acsc), 's');
    EXPECT_EQ(glyph_acs_key(UPPER, from_acsc), 'o');
    EXPECT_EQ(glyph_acs_key(FULL, from_acsc), 0);
    EXPECT_EQ(glyph_acs_key(SHADE, from_acsc), 'a');
    // The code page 437 console: its bullet is the square, its board the shade.
    acsc = "+\020,\021-\030.\0310\333`\004a\261f\370g\361h\260j\331k\277l\332m\300n\305o~p\304q\304r\304s_t\303u\264v"
           "\301w\302x\263y\363z\362{\343|\330}\234~\376";
    EXPECT_EQ(glyph_acs_key(LEVER, from_acsc), '~');
    EXPECT_EQ(glyph_acs_key(FULL, from_acsc), '0');
    EXPECT_EQ(glyph_acs_key(SHADE, from_acsc), 'h');
    acsc = "";
    for (int g : {FULL, LOWER, UPPER, LEVER, SHADE}) {
        EXPECT_EQ(glyph_acs_key(g, from_acsc), 0);
        EXPECT_NE(glyph_ascii(g), '?');
        EXPECT_GT(glyph_ascii(g), ' ');
    }
}

}  // namespace
