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
// each switch's lever come out where the layout puts them, on every board.
TEST(Layouts, EveryLabelReadableAndEveryLeverShown)
{
    for (const char *type : VEXA_TYPES) {
        const Layout *l = vexa_layout(type);
        ASSERT_NE(l, nullptr) << type;
        Values v{type, "0x328", "0x000D0000"};
        Canvas cv = compose(*l, v);
        SCOPED_TRACE(type);
        for (const Label &t : l->labels)
            EXPECT_EQ(row_text(cv, t.row, t.col, static_cast<int>(strlen(t.text))), t.text);
        for (const Block &b : l->blocks) {
            if (b.label) {
                EXPECT_EQ(row_text(cv, b.row, b.col, static_cast<int>(strlen(b.label))), b.label);
            }
        }
        for (const Connector &k : l->connectors)
            EXPECT_EQ(row_text(cv, k.label.row, k.label.col, 5), k.label.text);
        int r = l->text.first_row;
        for (const TextLine &line : l->text.lines) {
            EXPECT_EQ(row_text(cv, r, l->text.label_col, static_cast<int>(strlen(line.label))), line.label);
            r++;
        }
        for (const SwitchBank &s : l->switches)
            for (int i = 0; i < s.positions; i++)
                EXPECT_NE(cv.at(s.row, s.col + i).ch == LEVER, cv.at(s.row + 1, s.col + i).ch == LEVER)
                    << "position " << i;
        EXPECT_EQ(row_text(cv, l->prompt_row, 2, 33), PROMPT);
        // The picture stays inside its window and off the prompt's row.
        for (int c = 0; c < 2; c++)
            EXPECT_EQ(cv.at(l->prompt_row, c).lines, 0);
    }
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
