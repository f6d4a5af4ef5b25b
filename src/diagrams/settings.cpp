// The switch tables as the boards' manuals print them.
#include "diagrams/settings.h"

#include <cctype>
#include <span>

namespace diagrams {
namespace {
// Each row pairs an I/O address text with its lever pattern; look_up compares the text exactly, so
// "0x1a0" does not match the row "0x1A0".
struct Row {
    const char *io;
    const char *pattern;
};

const Row kz_vexz[] = {{"0x108", "1100"}, {"0x118", "1010"}, {"0x128", "1110"}, {"0x208", "1001"}, {"0x228", "1101"},
    {"0x308", "1011"}, {"0x328", "1111"}};
const Row zvm[] = {{"0x104", "1100"}, {"0x114", "1010"}, {"0x124", "1110"}, {"0x204", "1001"}, {"0x224", "1101"},
    {"0x304", "1011"}, {"0x324", "1111"}};
const Row gridlet[] = {{"0x108", "111101"}, {"0x118", "011101"}, {"0x128", "101101"}, {"0x208", "111110"},
    {"0x228", "101110"}, {"0x308", "111100"}, {"0x328", "101100"}};
const Row pc4w[] = {{"0x100", "1100"}, {"0x110", "1010"}, {"0x120", "1110"}, {"0x200", "1001"}, {"0x220", "1101"},
    {"0x300", "1011"}, {"0x320", "1111"}};
// Unlike the seven-row tables, S1 has thirteen rows and adds the 0x180, 0x1A0, 0x1B0, 0x280, 0x2A0
// and 0x2B0 addresses.
const Row wavelet_s1[] = {{"0x100", "111101"}, {"0x110", "011101"}, {"0x120", "101101"}, {"0x180", "111001"},
    {"0x1A0", "101001"}, {"0x1B0", "001001"}, {"0x200", "111110"}, {"0x220", "101110"}, {"0x280", "111010"},
    {"0x2A0", "101010"}, {"0x2B0", "001010"}, {"0x300", "111100"}, {"0x320", "101100"}};

// The small boards' DS1 codes, switch 1 first.
const Row small_8k[] = {{"0x100", "001"}, {"0x110", "010"}, {"0x120", "011"}, {"0x200", "100"}, {"0x220", "101"},
    {"0x300", "110"}, {"0x320", "111"}};
const Row small_zk[] = {{"0x104", "001"}, {"0x114", "010"}, {"0x124", "011"}, {"0x204", "100"}, {"0x224", "101"},
    {"0x304", "110"}, {"0x324", "111"}};
// The 64K boards' I/O code, printed with position 9 first.
const Row wide_io[] = {{"0x100", "100"}, {"0x110", "010"}, {"0x120", "110"}, {"0x200", "001"}, {"0x220", "101"},
    {"0x300", "011"}, {"0x320", "111"}};
// The only memory windows wide_ds1 sets switches for; any other value, including the -1
// memory_value gives for malformed text, leaves all eight memory switches OFF.
const long wide_windows[] = {
    0x080000, 0x090000, 0x0C0000, 0x0D0000, 0x0E0000, 0xD00000, 0xD80000, 0xE00000, 0xE80000, 0xF00000, 0xF80000};

// Scans the rows in order and returns the first match; when no row matches it returns otherwise,
// e.g. "0x330" in kz_vexz gives "0000".
std::string look_up(std::span<const Row> rows, const std::string &io, const char *otherwise)
{
    for (const Row &r : rows)
        if (io == r.io)
            return r.pattern;
    return otherwise;
}

// S2 by window: a 16K-aligned run of windows, or one window (from == to).
struct Span {
    long from, to;
    const char *pattern;
};
// A run row matches every window from `from` to `to` in 0x4000 steps: the 0x0C0000 row covers
// 0x0C0000, 0x0C4000, 0x0C8000 and 0x0CC000.
const Span wavelet_s2_rows[] = {{0x0A0000, 0x0A0000, "10101111"}, {0x0C0000, 0x0CC000, "11001111"},
    {0x0D0000, 0x0DC000, "01001111"}, {0x0E0000, 0x0EC000, "10001111"}, {0x0F0000, 0x0FC000, "00001111"},
    {0xF00000, 0xF00000, "11110000"}, {0xF10000, 0xF10000, "01110000"}, {0xF20000, 0xF20000, "10110000"},
    {0xF30000, 0xF30000, "00110000"}, {0xF40000, 0xF40000, "11010000"}, {0xF50000, 0xF50000, "01010000"},
    {0xF60000, 0xF60000, "10010000"}, {0xF70000, 0xF70000, "00010000"}};
}  // namespace

std::string switch_pattern(SwitchTable table, const std::string &io)
{
    switch (table) {
    case SwitchTable::KzVexz:
        return look_up(kz_vexz, io, "0000");
    case SwitchTable::Zvm:
        return look_up(zvm, io, "0000");
    case SwitchTable::Gridlet:
        return look_up(gridlet, io, "101010");
    case SwitchTable::Pc4w:
        return look_up(pc4w, io, "0000");
    case SwitchTable::WaveletS1:
        return look_up(wavelet_s1, io, "101010");
    }
    // Reached only for a table value outside the five enumerators.
    return "";
}

std::string vertical_ds1(SmallDs1 table, const std::string &io)
{
    // The table lists switch 1 first and the result runs from switch 4 down, so the code is
    // reversed behind a fixed "1": Board8k at "0x110" gives "010" and then "1010"; "0x100" gives
    // "001" and then "1100"; an unknown address gives "1000".
    std::string code = look_up(table == SmallDs1::Board8k ? small_8k : small_zk, io, "000");
    return std::string("1") + code[2] + code[1] + code[0];
}

long memory_value(const std::string &mem)
{
    // The length limits keep the figures after "0x" to between one and eight.
    if (mem.size() < 3 || mem.size() > 10 || mem[0] != '0' || (mem[1] != 'x' && mem[1] != 'X'))
        return -1;
    long v = 0;
    for (size_t i = 2; i < mem.size(); i++) {
        if (!isxdigit(static_cast<unsigned char>(mem[i])))
            return -1;
        // Builds the value one hexadecimal figure at a time: "0xD0000" gives 13, then 208, and so
        // on up to 0xD0000.
        v = v * 16 + (isdigit(static_cast<unsigned char>(mem[i])) ? mem[i] - '0' : (tolower(mem[i]) - 'a' + 10));
    }
    return v;
}

std::string wide_ds1(const std::string &io, const std::string &mem)
{
    std::string code = look_up(wide_io, io, "000");
    // Reverses the code, because the table prints position 9 first while out runs from position
    // 11: "0x100" gives "100" and then "001".
    std::string out = {code[2], code[1], code[0]};
    long m = memory_value(mem);
    bool known = false;
    for (long w : wide_windows)
        known = known || m == w;
    // A set address bit is a switch left OFF.
    for (int bit = 23; bit >= 16; bit--)
        out += known && !((m >> bit) & 1) ? '1' : '0';
    return out;
}

std::string wavelet_s2(const std::string &mem)
{
    long m = memory_value(mem);
    // A malformed window (-1) lies below every row. For 0x0C8000 the result is "11001111";
    // 0x0C2000 is off the 16K step and falls through to the default.
    for (const Span &s : wavelet_s2_rows)
        if (m >= s.from && m <= s.to && (m - s.from) % 0x4000 == 0)
            return s.pattern;
    return "10101010";
}

std::string wavelet_s4(const std::string &type, const std::string &mem)
{
    long m = memory_value(mem);
    // For example, 0x0D8000 gives 0x8000.
    long within = m < 0 ? -1 : m & 0xFFFF;  // the window's place in its 64K
    // The tests run in the order 64K, 32K, 16K, so a type name that holds more than one size takes
    // the first that matches.
    if (type.find("64K") != std::string::npos)
        return "0000";
    if (type.find("32K") != std::string::npos)
        return within == 0 ? "1110" : within == 0x8000 ? "0110" : "0000";
    if (type.find("16K") != std::string::npos) {
        switch (within) {
        case 0:
            return "1111";
        case 0x4000:
            return "1011";
        case 0x8000:
            return "0111";
        case 0xC000:
            return "0011";
        }
    }
    return "0000";
}

}  // namespace diagrams
