// Switch settings of the boards that are set by DIP switch: the lever pattern
// that selects an I/O address and a memory window.
#pragma once
#include <string>

namespace diagrams {

// Which printed switch table a bank follows.
enum class SwitchTable {
    KzVexz,     // four positions: K/Z and VEX/Z ISA boards
    Zvm,        // four positions: Zvm ISA boards
    Gridlet,    // six positions: Gridlet ISA boards
    Pc4w,       // four positions: 4w and 8w boards, the K/Z codes at 0x100 to 0x320
    WaveletS1,  // six positions: S1 of the Wavelet boards
};

// One character per position, left to right as drawn: '1' puts the lever in
// the upper row, '0' in the lower. The I/O text is compared exactly; an
// address the table lacks gives the table's default (all levers down on the
// four-position banks).
std::string switch_pattern(SwitchTable table, const std::string &io);

// The small ISA boards' vertical DS1: the 8K boards answer at 0x100 to 0x320,
// the 4k and 8k boards four higher.
enum class SmallDs1 { Board8k, BoardZk };

// What the four switches of a vertical DS1 show from the top (switch 4) down
// to switch 1: '1' ON (the right column), '0' OFF. Switch 4 is always ON; an
// address the table lacks leaves switches 3 to 1 OFF.
std::string vertical_ds1(SmallDs1 table, const std::string &io);

// The eleven switches of the 64K and j boards' DS1, position 11 (left) to 1
// (right), '1' ON: three for the I/O address, eight for bits 23 to 16 of the
// memory window. An address the table lacks leaves its switches OFF.
std::string wide_ds1(const std::string &io, const std::string &mem);

// A memory window as a number: "0x" and hexadecimal figures, either case;
// -1 for anything else.
long memory_value(const std::string &mem);

// The Wavelet boards' S2 from the memory window ("10101010" when no row
// names it) and the Plus boards' S4 from the window size in the type name
// and the window's place in its 64K (all OFF when neither says).
std::string wavelet_s2(const std::string &mem);
std::string wavelet_s4(const std::string &type, const std::string &mem);

}  // namespace diagrams
