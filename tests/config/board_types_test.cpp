// The board type table: what each entry says must agree with itself and
// with the reader's keywords.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/vexa.h"

namespace {

// Walks every entry from board_types_begin to board_types_end and checks it against the lookup
// functions, so a new entry must keep codes rising and stay reachable from its keyword and back.
TEST(BoardTypes, EntriesAgreeWithThemselves)
{
    // The array is indexed by the integer value of the entry's bus, so the order of BoardBus must
    // match it: the last '|'-separated part of space_flags has to name the entry's own bus.
    const char *const bus_flags[] = {"T_ISABUS", "T_EISABUS", "T_MCBUS", "T_PCIBUS"};
    int prev = 0;
    for (const BoardType *t = board_types_begin(); t != board_types_end(); t++) {
        SCOPED_TRACE(t->keyword);
        // prev starts at 0, so every code must be positive and strictly greater than the one
        // before it.
        EXPECT_GT(t->code, prev);  // code order, no duplicates
        prev = t->code;
        EXPECT_EQ(keyword_code(t->keyword), t->code);
        EXPECT_STREQ(keyword_name(t->code), t->keyword);
        std::string flags = t->space_flags;
        // With no '|' present, rfind gives npos and npos + 1 wraps to 0, so a single flag is
        // compared whole.
        EXPECT_EQ(flags.substr(flags.rfind('|') + 1), bus_flags[static_cast<int>(t->bus)]);
        // Vexa entries, and only they, have a model; only non-Vexa entries use their own ports;
        // the Modules shape goes with the Zvm model and no other.
        bool vexa = t->family == BoardFamily::Vexa;
        EXPECT_EQ(vexa, t->model != BoardModel::None);
        EXPECT_EQ(t->shape == BoardShape::OwnPorts, !vexa);
        EXPECT_EQ(t->shape == BoardShape::Modules, t->model == BoardModel::Zvm);
        if (vexa) {
            EXPECT_EQ(vexa_type_code(t->model, t->bus), t->code);
        }
        // rfind with start position 0 only matches at the front, so this checks that misplaced
        // begins with "unexpected ".
        EXPECT_EQ(std::string(t->misplaced).rfind("unexpected ", 0), 0u);
    }
}

// Each family must fill one unbroken range of codes with no gaps, and the codes next to those
// ranges, as well as 0 and -1, must have no table entry at all.
TEST(BoardTypes, FamiliesAreContiguousRanges)
{
    struct {
        BoardFamily family;
        int lo, hi;
    } cases[] = {
        {BoardFamily::Vexa, KZ_ISA, GRID_MC},
        {BoardFamily::Pczk, 41, 44},
        {BoardFamily::Wavx, 45, 62},
        {BoardFamily::Corv, 106, 117},
    };
    for (const auto &c : cases) {
        int lo = 0, hi = 0;
        family_codes(c.family, &lo, &hi);
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
        for (int code = lo; code <= hi; code++)
            EXPECT_TRUE(type_is(code, c.family)) << code;
    }
    for (int code : {0, 10, 25, 40, 63, 105, 118, -1})
        EXPECT_EQ(board_type(code), nullptr) << code;
}

TEST(BoardTypes, PredicatesAreViewsOfTheTable)
{
    EXPECT_TRUE(is_isa_vexa_type(GRID_ISA));
    // 41 is the lowest Pczk code, so an ISA board outside the Vexa family is refused.
    EXPECT_FALSE(is_isa_vexa_type(41));  // an ISA board of another family
    EXPECT_TRUE(is_pci_vexa_type(ZVM_PCI));
    // 112 lies in the Corv range 106..117.
    EXPECT_FALSE(is_pci_vexa_type(112));
    EXPECT_TRUE(is_mc_vexa_type(VEXZ_MC));
    EXPECT_TRUE(is_eisa_vexa_type(KZ_EISA));
    EXPECT_TRUE(is_zvm_type(ZVM_EISA));
    EXPECT_FALSE(is_zvm_type(KZ_ISA));
    EXPECT_TRUE(is_other_family_type(117));
    EXPECT_FALSE(is_other_family_type(GRID_MC));
    EXPECT_FALSE(is_vexa_type(0));
}

}  // namespace
