// The addresses passed to idcheck and how its answer is judged.
#include "support/idcheck.h"
#include "tree_fixture.h"

namespace {

// io_check_address drops the "0x" and returns the figures as written. An address of zero, or empty
// text, gives an empty string, which later tells idcheck_io_owner there is nothing to ask.
TEST(AddressCheck, IoAddressFigures)
{
    EXPECT_EQ(io_check_address("0x324"), "324");
    EXPECT_EQ(io_check_address("0x108"), "108");
    EXPECT_EQ(io_check_address("0x000"), "");
    EXPECT_EQ(io_check_address(""), "");
}

// The high end is the low figures plus 0x7FFF, written with a leading 0. For example, D0000 + 7FFF
// = D7FFF gives "0D7FFF". The last case shows that a lower-case figure keeps its spelling in both
// bounds.
TEST(AddressCheck, MemoryRanges)
{
    struct Case {
        const char *text, *low, *high;
    } cases[] = {
        {"0x000D0000", "D0000", "0D7FFF"},
        {"0x000C8000", "C8000", "0CFFFF"},
        {"0x000A0000", "A0000", "0A7FFF"},
        {"0xF0000000", "F0000000", "0F0007FFF"},
        {"0xFA000000", "FA000000", "0FA007FFF"},
        {"0x000D00000", "D00000", "0D07FFF"},  // a 32 KB window, not the text rule
        {"0xd0000", "d0000", "0d7FFF"},
    };
    for (const Case &c : cases) {
        std::string low, high;
        ASSERT_TRUE(mem_check_range(c.text, low, high)) << c.text;
        EXPECT_EQ(low, c.low) << c.text;
        EXPECT_EQ(high, c.high) << c.text;
    }
    std::string low, high;
    // An address of zero gives no range, whether written in nine figures or in eight.
    EXPECT_FALSE(mem_check_range("0x000000000", low, high));
    EXPECT_FALSE(mem_check_range("0x00000000", low, high));
}

// Each answer(...) builds a runner that records the command it was given and returns the fixed
// text. An owner of "vexa" or an empty answer counts as no conflict. I/O uses -a with the figures
// as both bounds, memory uses -c with mem_check_range's bounds, and a failing runner gives "".
TEST(AddressCheck, IdcheckCommandsAndAnswers)
{
    std::string seen;
    auto answer = [&seen](const char *a) {
        return [&seen, a](const std::string &cmd, std::string &out) {
            seen = cmd;
            out = a;
            return true;
        };
    };
    EXPECT_EQ(idcheck_io_owner("0x308", answer("asy")), "asy");
    EXPECT_EQ(seen, "/etc/conf/bin/idcheck -r -a -l 308 -u 308");
    EXPECT_EQ(idcheck_io_owner("0x308", answer("vexa")), "");
    EXPECT_EQ(idcheck_io_owner("0x308", answer("")), "");
    seen.clear();
    EXPECT_EQ(idcheck_io_owner("0x000", answer("asy")), "");
    EXPECT_EQ(seen, "");  // nothing to ask about
    EXPECT_EQ(idcheck_mem_owner("0x000C8000", answer("kd")), "kd");
    EXPECT_EQ(seen, "/etc/conf/bin/idcheck -r -c -l C8000 -u 0CFFFF");
    EXPECT_EQ(idcheck_mem_owner("0x000C8000", answer("vexa")), "");
    auto broken = [](const std::string &, std::string &) { return false; };
    EXPECT_EQ(idcheck_mem_owner("0x000C8000", broken), "");
}

// Each legend's upper row must fill exactly 80 columns, and each lower row must be 79 or 80 long.
TEST(Legends, RowsFitTheScreen)
{
    for (Legend k : {Legend::BoardLast, Legend::BoardMore, Legend::Options, Legend::LineOrModule,
             Legend::LineOrModuleNoF5, Legend::LineMore, Legend::IdSelect, Legend::IdSelectNoF5, Legend::IdSelectMore,
             Legend::Blank, Legend::IdSelection, Legend::PickList}) {
        EXPECT_EQ(strlen(legend_upper(k)), 80u);
        EXPECT_GE(strlen(legend_lower(k)), 79u);  // two rows of the table are one short
        EXPECT_LE(strlen(legend_lower(k)), 80u);
    }
    EXPECT_STREQ(legend_lower(Legend::IdSelectNoF5),
        " F1=Help       F2=Choice             F4=PrevScreen                 F6=SelectID ");
}

}  // namespace
