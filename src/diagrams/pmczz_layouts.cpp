// The pictures of pmczzinst's boards: the small and 64K ISA boards with
// their DS1 and DS2 banks, the 4w board, the MicroChannel boards and the
// Wavelet boards with S1 to S4.
#include <string>

#include "diagrams/layout.h"
#include "diagrams/settings.h"

namespace diagrams {
namespace {
// The half-length ISA board of the 16 x 60 window, the full-length one
// (room for the Wavelet's S4 and its connector right of it), the 4w board
// that carries its connector strip on the board.
const std::vector<Point> half_board = {{0, 0}, {0, 58}, {12, 58}, {12, 44}, {13, 44}, {13, 8}, {12, 8}, {12, 0}};
// Corners run clockwise from the top left, as in half_board. The bottom edge drops one row between
// columns 10 and 60 to draw the edge tab, and outline() closes the shape.
const std::vector<Point> full_board = {{0, 0}, {0, 74}, {12, 74}, {12, 60}, {13, 60}, {13, 10}, {12, 10}, {12, 0}};
const std::vector<Point> w_board = {{0, 0}, {0, 64}, {14, 64}, {14, 44}, {15, 44}, {15, 8}, {14, 8}, {14, 0}};

// Each label is padded to 15 characters so the colons line up at the text block's label column.
const TextLine type_line = {"    Board Type:", Shown::Caption};
const TextLine io_line = {"   I/O Address:", Shown::Io};
const TextLine mem_line = {"Memory Address:", Shown::Mem};
const TextLine half_line = {"    Board Size:", Shown::Fixed, "Half Length"};
const TextLine full_line = {"    Board Size:", Shown::Fixed, "Full Length"};
const std::vector<TextLine> half_text = {type_line, io_line, mem_line, half_line};
const std::vector<TextLine> full_text = {type_line, io_line, mem_line, full_line};
// The MicroChannel text shows only the type and the board size.
const std::vector<TextLine> mc_text = {type_line, full_line};

// These adapt the helpers to SwitchBank's pattern signature, each passing its helper just the page
// values it reads; a '1' in the result sets a position on.
std::string ds1_8k(const Values &v) { return vertical_ds1(SmallDs1::Board8k, v.io); }
std::string ds1_zk(const Values &v) { return vertical_ds1(SmallDs1::BoardZk, v.io); }
std::string ds1_4w(const Values &v) { return switch_pattern(SwitchTable::Pc4w, v.io); }
std::string ds1_wide(const Values &v) { return wide_ds1(v.io, v.mem); }
// compose treats every position past the pattern's end as off, so a bank using this shows all off.
std::string all_off(const Values &) { return ""; }
std::string s1(const Values &v) { return switch_pattern(SwitchTable::WaveletS1, v.io); }
std::string s2(const Values &v) { return wavelet_s2(v.mem); }
std::string s4(const Values &v) { return wavelet_s4(v.type, v.mem); }

// The vertical DS1 of the small boards, numbered 4 (top) to 1.
std::vector<Label> small_labels(Point j1)
{
    // Only J1 moves between layouts. The other labels fit the vertical DS1 at rows 1 to 4 of
    // column 51, with 4 at its top and 1 at its bottom.
    return {{j1.row, j1.col, "J1"}, {3, 48, "DS1"}, {1, 48, "OFF"}, {1, 54, "4"}, {4, 54, "1"}};
}

// Fields follow Layout's order. There is no caption, so the type text is shown. Then come the
// fatal message, a 16 by 60 window at row 5, column 13, the outlines through the labels, and the
// text block at label column 10 and value column 26 from row 6. The prompt goes on the last row.
const Layout board_2v = {nullptr, "Error return from newwin in show2v().", 16, 60, 5, 13, {half_board}, {},
    {{2, 14, 4, 21, "80186", 3, 16}}, {{10, 10, 9, UPPER}}, {{1, 51, 4, true, ds1_8k}}, small_labels({3, 1}),
    {10, 26, 6, half_text}, 15};

// The 8K boards' text takes the top left corner where the 2v has J1, so
// J1 moves below it; the marks move one row down, under the chip.
const Layout board_8k = {nullptr, "Error return from newwin in showvq().", 16, 60, 5, 13, {half_board}, {},
    {{7, 2, 10, 11, "80186", 8, 4}}, {{11, 10, 9, UPPER}}, {{1, 51, 4, true, ds1_8k}}, small_labels({5, 1}),
    {2, 18, 1, half_text}, 15};

const Layout board_zk = {nullptr, "Error return from newwin in showpczk().", 16, 60, 5, 13, {half_board}, {},
    {{7, 2, 10, 11, "CPU", 8, 5}, {1, 21, 3, 26, "UART", 2, 22}, {1, 29, 3, 34, "UART", 2, 30}}, {{11, 10, 9, UPPER}},
    {{1, 51, 4, true, ds1_zk}}, small_labels({3, 1}), {16, 32, 7, half_text}, 15};

// DS1 is horizontal here, on rows 1 and 2 from column 51, numbered 4 to 1 from left to right. P8
// is a Label, so unlike the connector's P1 it clears the edges beside it.
const Layout board_4w = {nullptr, "Error return from newwin in showzw().", 17, 66, 5, 7, {w_board},
    {{1, 58, 13, 62, {2, 59, "P1"}}}, {{8, 3, 10, 9, "80186", 9, 4}, {8, 11, 10, 16, "MACH", 9, 12}}, {},
    {{1, 51, 4, false, ds1_4w}}, {{12, 59, "P8"}, {3, 52, "DS1"}, {2, 47, "OFF"}, {0, 51, "4"}, {0, 54, "1"}},
    {26, 42, 8, half_text}, 16};

// Labels on row 0 stand on the board's top edge. label() blanks the horizontal line next to each,
// and drop_scraps takes out pieces of one or two cells left between them, over DS1 (11 to 1) and
// DS2 (8 to 1).
const Layout board_64k = {nullptr, "Error return from newwin in showpczv().", 17, 78, 5, 1, {full_board}, {},
    {{1, 7, 4, 16, "80186", 2, 10}}, {{2, 4, 2, UPPER}}, {{1, 30, 11, false, ds1_wide}, {1, 42, 8, false, all_off}},
    {{3, 3, "J1"}, {3, 34, "DS1"}, {3, 45, "DS2"}, {2, 26, "OFF"}, {0, 29, "11"}, {0, 40, "1 "}, {0, 42, "8"},
        {0, 49, "1"}},
    {3, 19, 6, full_text}, 16};

// FULL runs of length 1 are single marks at column 2, with J1 to J3 three columns to their right.
const Layout board_zj = {nullptr, "Error return from newwin in showpczj().", 17, 78, 5, 1, {full_board}, {},
    {{5, 13, 8, 22, "80186", 6, 16}}, {{4, 2, 1, FULL}, {7, 2, 1, FULL}, {10, 2, 1, FULL}},
    {{1, 8, 11, false, ds1_wide}, {1, 20, 8, false, all_off}},
    {{4, 5, "J1"}, {7, 5, "J2"}, {10, 5, "J3  (64K Setting)"}, {11, 9, "NOTE: All jumpers must be on pins 2 and 3."},
        {3, 12, "DS1"}, {3, 23, "DS2"}, {2, 4, "OFF"}, {0, 7, "11"}, {0, 18, "1 "}, {0, 20, "8"}, {0, 27, "1"}},
    {38, 54, 3, full_text}, 16};

const char MC_V[] = "Error return from newwin in showmczv().";
const Block mc_cpu = {1, 9, 4, 19, "80186", 2, 12};

// The four other blocks have no label, so compose draws them as bare chip areas.
const Layout board_mc8k = {nullptr, MC_V, 17, 78, 5, 1, {mc_outline()}, {},
    {mc_cpu, {1, 36, 2, 41}, {1, 42, 2, 47}, {4, 36, 5, 41}, {4, 42, 5, 47}}, {}, {}, {}, {10, 26, 7, mc_text}, 16};

const Layout board_mczj = {nullptr, "Error return from newwin in showmczj().", 17, 78, 5, 1, {mc_outline()}, {},
    {mc_cpu, {1, 36, 2, 41}, {1, 42, 2, 47}, {1, 48, 2, 53}, {1, 54, 2, 59}}, {}, {}, {}, {38, 54, 6, mc_text}, 16};

const Layout board_mcwave = {
    nullptr, MC_V, 17, 78, 5, 1, {mc_outline()}, {}, {mc_cpu, {1, 50, 4, 58}}, {}, {}, {}, {10, 26, 7, mc_text}, 16};

// The Wavelet boards: S1 to S3, and S4 on the Plus boards, whose banks
// start five columns further left to make room for it.
Layout wavelet(bool plus)
{
    // Both variants end their last bank at column 72, inside full_board's width of 74. S3 ends at
    // 49 + 23 without S4, and S4 ends at 44 + 28 with it.
    int c = plus ? 44 : 49;
    // The connector stands outside the board's right edge, in columns 74 to 77, with an empty
    // label. ON and OFF left of S1 name the banks' upper and lower rows.
    Layout l = {nullptr, "Error return from newwin in showwvp().", 17, 78, 5, 1, {full_board},
        {{6, 74, 10, 77, {8, 75, ""}}}, {{2, 14, 5, 22, "CPU", 4, 17}}, {},
        {{2, c, 6, false, s1}, {2, c + 7, 8, false, s2}, {2, c + 16, 8, false, all_off}},
        {{1, c, "1"}, {1, c + 5, "6"}, {4, c + 1, "S1"}, {2, c - 3, "ON "}, {3, c - 3, "OFF"}, {1, c + 7, "1"},
            {1, c + 14, "8"}, {4, c + 8, "S2"}, {1, c + 16, "1"}, {1, c + 23, "8"}, {4, c + 17, "S3"}},
        {22, 38, 7, {type_line, io_line, mem_line}}, 16};
    if (plus) {
        // Appended after the base layout is built; compose draws each vector in order, so S4 comes
        // last.
        l.switches.push_back({2, c + 25, 4, false, s4});
        l.labels.insert(l.labels.end(), {{1, c + 25, "1"}, {1, c + 28, "4"}, {4, c + 26, "S4"}});
    }
    return l;
}
const Layout board_wavelet = wavelet(false);
const Layout board_wavelet_plus = wavelet(true);

struct Named {
    const char *type;
    const Layout *layout;
};
// Exact matches on the type text; several types share one layout.
const Named pmczz_boards[] = {
    {"Nurv_2v(8K,RS232)", &board_2v},
    {"Nurv_4v(8K,RS232/RS422)", &board_8k},
    {"Nurv_8v(8K,RS232/RS422)", &board_8k},
    {"PC/4w(8K)", &board_4w},
    {"PC/8w(8K)", &board_4w},
    {"Nurv_4k", &board_zk},
    {"Nurv_8k", &board_zk},
    {"Nurv_4v(64K,RS232)", &board_64k},
    {"Nurv_8v(64K,RS232)", &board_64k},
    {"Nurv_16v(64K,RS232)", &board_64k},
    {"Nurv_8j", &board_zj},
    {"Nurv_16j", &board_zj},
    {"Nurv_2v(8K,MC,RS232)", &board_mc8k},
    {"Nurv_4v(8K,MC,RS232)", &board_mc8k},
    {"Nurv_8v(8K,MC,RS232)", &board_mc8k},
    {"Nurv_4j_(MC)", &board_mczj},
    {"Nurv_8j_(MC)", &board_mczj},
    {"Nurv_16j_(MC)", &board_mczj},
    {"Nurv_Wavelet_4", &board_wavelet},
    {"Nurv_Wavelet_8", &board_wavelet},
    {"Nurv_Wavelet_Plus(MC)_8", &board_mcwave},
    {"Nurv_Wavelet_Plus(MC)_16", &board_mcwave},
    {"Nurv_Wavelet_Plus(MC)_24", &board_mcwave},
    {"Nurv_Wavelet_Plus(MC)_32", &board_mcwave},
};
// pmczz_layout joins these into names such as Nurv_Wavelet_Plus_16(32K), twelve in all, each drawn
// with board_wavelet_plus.
const char *const plus_ports[] = {"8", "16", "24", "32"};
const char *const plus_windows[] = {"(16K)", "(32K)", "(64K)"};
}  // namespace

// Tries the table, then the PCI names, then the built Wavelet Plus names; any other text gives
// nullptr, which show_pmczz_diagram turns into false with nothing shown. The two k(PCI) types get
// pci_layout with its chip blocks, and the Corvane Zp types get it without them.
const Layout *pmczz_layout(const std::string &type_text)
{
    for (const Named &n : pmczz_boards)
        if (type_text == n.type)
            return n.layout;
    if (type_text == "Nurv_4k(PCI)" || type_text == "Nurv_8k(PCI)")
        return &pci_layout(true);
    if (type_text == "Corvane_Zp_8" || type_text == "Corvane_Zp_16")
        return &pci_layout(false);
    for (const char *ports : plus_ports)
        for (const char *window : plus_windows)
            if (type_text == std::string("Nurv_Wavelet_Plus_") + ports + window)
                return &board_wavelet_plus;
    return nullptr;
}

}  // namespace diagrams
