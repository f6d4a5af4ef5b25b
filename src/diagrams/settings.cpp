// The switch tables as the boards' manuals print them.
#include "diagrams/settings.h"

#include <span>

namespace diagrams {
namespace {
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

std::string look_up(std::span<const Row> rows, const std::string &io, const char *otherwise)
{
    for (const Row &r : rows)
        if (io == r.io)
            return r.pattern;
    return otherwise;
}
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
    }
    return "";
}

}  // namespace diagrams
