// The pictures of the vexa family's boards.
#include <cstring>

#include "diagrams/layout.h"
#include "diagrams/settings.h"

namespace diagrams {

// pmczzinst's layouts take it while they are made, so it is made on first use.
const std::vector<Point> &mc_outline()
{
    // The function-local static is built on the first call, so mc_vexz, mc_kz and mc_gridlet can
    // copy it while they are themselves initialized. The outline steps out to 13 over two
    // stretches, 8 to 33 and 36 to 60, which leaves the notch between them.
    static const std::vector<Point> board = {{0, 0}, {0, 70}, {12, 70}, {12, 60}, {13, 60}, {13, 36}, {12, 36},
        {12, 33}, {13, 33}, {13, 8}, {12, 8}, {12, 0}};
    return board;
}

namespace {
// Outlines: the ISA and EISA boards with one bus tab, the MicroChannel board
// with its keyed two-part edge, the Zvm board wider and without connectors.
const std::vector<Point> isa_board = {{0, 0}, {0, 70}, {12, 70}, {12, 52}, {13, 52}, {13, 10}, {12, 10}, {12, 0}};
// It is two units longer than isa_board, and its bus tab runs from 14 to 56 instead of from 10 to
// 52.
const std::vector<Point> zvm_board = {{0, 0}, {0, 72}, {12, 72}, {12, 56}, {13, 56}, {13, 14}, {12, 14}, {12, 0}};
// It is a plain rectangle with no tab; the bus fingers are drawn by the LOWER run in pci_runs
// instead.
const std::vector<Point> pci_board = {{0, 0}, {0, 58}, {12, 58}, {12, 0}};

// The ISA, EISA and MicroChannel layouts all share these two connectors; the Zvm and PCI layouts
// pass {} in their place.
const std::vector<Connector> lines = {{4, 70, 6, 76, {5, 71, "Line2"}}, {8, 70, 10, 76, {9, 71, "Line1"}}};

// These adapters give a layout's switch bank its pattern from the I/O text in Values, each through
// its own printed table.
std::string kz_vexz_switch(const Values &v) { return switch_pattern(SwitchTable::KzVexz, v.io); }
std::string zvm_switch(const Values &v) { return switch_pattern(SwitchTable::Zvm, v.io); }
std::string gridlet_switch(const Values &v) { return switch_pattern(SwitchTable::Gridlet, v.io); }

const TextLine type_line = {"    Board Type:", Shown::Caption};
const TextLine io_line = {"   I/O Address:", Shown::Io};
const TextLine mem_line = {"Memory Address:", Shown::Mem};
// The EISA text leaves out the I/O line and the MicroChannel text shows only the type, so those
// boxes have no address for the switches to reflect.
const std::vector<TextLine> isa_text = {type_line, io_line, mem_line};
const std::vector<TextLine> eisa_text = {type_line, mem_line};
const std::vector<TextLine> mc_text = {type_line};

// These messages are shared: ISA_VEX by isa_vexz and isa_gridlet, EISA_VEX by eisa_vexz and
// eisa_gridlet, and MC_CZ by mc_kz and mc_gridlet.
const char ISA_VEX[] = "Error return from newwin in showivex().";
const char EISA_VEX[] = "Error return from newwin in showevex().";
const char MC_CZ[] = "Error return from newwin in showmcz().";

const std::vector<Block> vexz_chips = {{1, 4, 4, 12, "CPU", 3, 7}, {4, 14, 5, 18}, {1, 36, 4, 44, "SCA", 3, 39}};
const std::vector<Block> mc_chips = {{2, 6, 4, 12, "80186", 3, 7}};
const std::vector<Block> zvm_chips = {{2, 6, 5, 14, "CPU", 4, 9}, {2, 25, 4, 31, "MACH", 3, 27}};

// The switch is four wide, matching the four characters kz_vexz_switch returns; its end labels put
// "4" at the left and "1" at the right.
const Layout isa_vexz = {"ISA VEX/Z", ISA_VEX, 17, 78, 5, 1, {isa_board}, lines, vexz_chips,
    {{7, 7, 12, LOWER}, {7, 20, 12, LOWER}, {8, 7, 12, LOWER}, {8, 20, 12, LOWER}, {9, 7, 12, LOWER},
        {9, 20, 12, LOWER}, {10, 7, 12, LOWER}, {10, 20, 12, LOWER}, {11, 7, 12, LOWER}, {11, 20, 12, LOWER}},
    {{1, 50, 4, false, kz_vexz_switch}}, {{0, 50, "4"}, {0, 53, "1"}, {2, 46, "OFF"}, {3, 51, "SW1"}, {10, 39, "J1"}},
    {42, 58, 7, isa_text}, 16};

const Layout eisa_vexz = {"EISA VEX/Z", EISA_VEX, 17, 78, 5, 1, {isa_board}, lines, vexz_chips,
    {{9, 7, 12, LOWER}, {9, 20, 12, LOWER}, {11, 7, 12, LOWER}, {11, 20, 12, LOWER}}, {}, {{2, 17, "J3"}},
    {42, 58, 8, eisa_text}, 16};

// mc_outline() is called here during static initialization, which is why it is made on first use.
const Layout mc_vexz = {"MC VEX/Z", "Error return from newwin in showmvex.", 17, 78, 5, 1, {mc_outline()}, lines,
    mc_chips, {{10, 22, 13, LOWER}}, {}, {{4, 16, "J1"}, {2, 52, "J2"}, {9, 26, "U28"}}, {38, 54, 8, mc_text}, 16};

const Layout isa_kz = {"ISA K/Z", "Error return from newwin in showikz().", 17, 78, 5, 1, {isa_board}, lines,
    {{2, 4, 4, 10, "80186", 3, 5}}, {{1, 36, 4, FULL}, {8, 32, 1, FULL}, {10, 12, 13, LOWER}},
    {{1, 58, 4, false, kz_vexz_switch}},
    {{0, 58, "4"}, {0, 61, "1"}, {2, 54, "OFF"}, {2, 63, "SW1"}, {0, 35, "J1-J4"}, {8, 29, "J5"}, {9, 18, "U60"}},
    {38, 54, 7, isa_text}, 16};

const Layout eisa_kz = {"EISA K/Z", "Error return from newwin in showekz().", 17, 78, 5, 1, {isa_board}, lines,
    {{3, 4, 5, 10, "80186", 4, 5}, {3, 16, 5, 22, "MACH", 4, 17}}, {{1, 20, 1, FULL}, {10, 12, 13, LOWER}}, {},
    {{1, 22, "J1"}, {9, 18, "U12"}}, {38, 54, 8, eisa_text}, 16};

const Layout mc_kz = {"MC K/Z", MC_CZ, 17, 78, 5, 1, {mc_outline()}, lines, mc_chips,
    {{4, 14, 1, FULL}, {2, 50, 1, FULL}, {10, 22, 13, LOWER}}, {}, {{4, 16, "J1"}, {2, 52, "J2"}, {9, 26, "U28"}},
    {38, 54, 8, mc_text}, 16};

// The Zvm layouts pass no line connectors, and zvm_switch reads from the Zvm table, whose
// addresses sit four above the K/Z ones.
const Layout isa_zvm = {"ISA PC/Zvm", "Error return from newwin in showipvm().", 17, 78, 5, 1, {zvm_board}, {},
    zvm_chips, {{10, 2, 12, LOWER}, {10, 15, 12, LOWER}, {11, 2, 12, LOWER}, {11, 15, 12, LOWER}, {5, 48, 1, FULL}},
    {{2, 54, 4, false, zvm_switch}}, {{1, 54, "4"}, {1, 57, "1"}, {3, 51, "OFF"}, {4, 54, "SW1"}, {5, 45, "J1"}},
    {42, 58, 7, isa_text}, 16};

const Layout eisa_zvm = {"EISA/Zvm", "Error return from newwin in showepvm().", 17, 78, 5, 1, {zvm_board}, {},
    zvm_chips, {{5, 2, 1, UPPER}, {11, 2, 12, LOWER}}, {}, {{6, 2, "J1"}}, {42, 58, 8, eisa_text}, 16};

const Layout mc_zvm = {"MC/Zvm", "Error return from newwin in showmpvm().", 17, 78, 5, 1, {zvm_board}, {},
    {{2, 9, 5, 17, "CPU", 4, 12}, {2, 28, 4, 34, "MACH", 3, 30}}, {{11, 6, 12, LOWER}}, {}, {}, {42, 58, 9, mc_text},
    16};

// The switch is six wide for the six-character Gridlet patterns, and its labels run the other way
// round from the four-position banks: "1" at the left, "6" at the right.
const Layout isa_gridlet = {"ISA Gridlet", ISA_VEX, 17, 78, 5, 1, {isa_board}, lines,
    {{3, 14, 6, 22}, {4, 42, 6, 47}, {4, 49, 6, 54}},
    {{7, 7, 10, UPPER}, {7, 19, 10, UPPER}, {8, 7, 10, LOWER}, {8, 19, 10, LOWER}, {9, 7, 10, UPPER},
        {9, 19, 10, UPPER}, {10, 7, 10, LOWER}, {10, 19, 10, LOWER}, {10, 34, 1, UPPER}, {11, 33, 1, UPPER}},
    {{1, 30, 6, false, gridlet_switch}}, {{0, 30, "1"}, {0, 35, "6"}, {2, 27, "OFF"}, {2, 36, "SW1"}},
    {38, 54, 9, isa_text}, 16};

const Layout eisa_gridlet = {"EISA Gridlet", EISA_VEX, 17, 78, 5, 1, {isa_board}, lines,
    {{2, 4, 5, 12, "CPU", 3, 7}, {2, 20, 4, 25}, {2, 50, 4, 55}}, {{2, 27, 1, FULL}, {9, 33, 1, FULL}}, {},
    {{1, 27, "J1"}, {9, 30, "J2"}}, {37, 53, 8, eisa_text}, 16};

const Layout mc_gridlet = {"MC Gridlet", MC_CZ, 17, 78, 5, 1, {mc_outline()}, lines,
    {{2, 10, 5, 18}, {2, 22, 4, 28}, {2, 52, 4, 58}}, {{3, 6, 1, FULL}, {2, 7, 1, FULL}}, {}, {},
    {38, 50, 8, {{"Board Type:", Shown::Caption}}}, 16};

// PCI boards: the connector at the bracket on the left, the bus fingers
// along the bottom edge. The labels stand on the connector's first and last
// rows, so the shade shows between them.
const char PCI[] = "Error return from newwin in showpci().";
// Rows 4 to 8 are shaded to draw the connector, and the single LOWER run on row 12 draws the bus
// fingers.
const std::vector<Run> pci_runs = {
    {4, 2, 5, SHADE}, {5, 2, 5, SHADE}, {6, 2, 5, SHADE}, {7, 2, 5, SHADE}, {8, 2, 5, SHADE}, {12, 12, 33, LOWER}};
const std::vector<Label> pci_labels = {{4, 2, "Line2"}, {8, 2, "Line1"}};
const std::vector<TextLine> pci_text = {
    {"Board Type: ", Shown::Caption}, {"Board Size: ", Shown::Fixed, "Half Length"}};

// pci_vex has no caption and no chips; pci_zvm adds two blocks and puts its text box further
// right.
const Layout pci_vex = {
    nullptr, PCI, 16, 60, 5, 13, {pci_board}, {}, {}, pci_runs, {}, pci_labels, {16, 28, 5, pci_text}, 15};
const Layout pci_zvm = {nullptr, PCI, 16, 60, 5, 13, {pci_board}, {}, {{1, 20, 3, 26}, {6, 20, 8, 26}}, pci_runs, {},
    pci_labels, {28, 40, 5, pci_text}, 15};

struct Named {
    const char *type;
    const Layout *layout;
};
// vexa_layout compares these type names exactly, so any name not listed here gets no picture.
const Named vexa_boards[] = {
    {"Nurv_K/Z_(ISA)", &isa_kz},
    {"Nurv_K/Z_(EISA)", &eisa_kz},
    {"Nurv_K/Z_(MC)", &mc_kz},
    {"Nurv_VEX/Z_(ISA)", &isa_vexz},
    {"Nurv_VEX/Z_(EISA)", &eisa_vexz},
    {"Nurv_VEX/Z_(MC)", &mc_vexz},
    {"Nurv_Zvm_(ISA)", &isa_zvm},
    {"Nurv_Zvm_(EISA)", &eisa_zvm},
    {"Nurv_Zvm_(MC)", &mc_zvm},
    {"Nurv_VEX/Z_(PCI)", &pci_vex},
    {"Nurv_Zvm_(PCI)", &pci_zvm},
    {"Nurv_Gridlet_(ISA)", &isa_gridlet},
    {"Nurv_Gridlet_(EISA)", &eisa_gridlet},
    {"Nurv_Gridlet_(MC)", &mc_gridlet},
};
}  // namespace

// with_chips picks pci_zvm, the PCI picture with its two chip blocks.
const Layout &pci_layout(bool with_chips) { return with_chips ? pci_zvm : pci_vex; }

// Searches the table in order with a case-sensitive exact comparison, and returns nullptr when no
// name matches.
const Layout *vexa_layout(const std::string &type_text)
{
    for (const Named &n : vexa_boards)
        if (type_text == n.type)
            return n.layout;
    return nullptr;
}

}  // namespace diagrams
