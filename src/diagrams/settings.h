// Switch settings of the boards that are set by DIP switch: the lever pattern
// that selects an I/O address.
#pragma once
#include <string>

namespace diagrams {

// Which printed switch table a bank follows.
enum class SwitchTable {
    KzVexz,   // four positions: K/Z and VEX/Z ISA boards
    Zvm,      // four positions: Zvm ISA boards
    Gridlet,  // six positions: Gridlet ISA boards
};

// One character per position, left to right as drawn: '1' puts the lever in
// the upper row, '0' in the lower. The I/O text is compared exactly; an
// address the table lacks gives the table's default (all levers down on the
// four-position banks).
std::string switch_pattern(SwitchTable table, const std::string &io);

}  // namespace diagrams
