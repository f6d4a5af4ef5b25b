#include <gtest/gtest.h>

#include <sstream>

#include "support/tunables.h"

namespace {

const char *const MTUNE = "* comment NAUTOPUSH 1 2 3\n"
                          "NBUF\t100\t20\t1000\n"
                          "NCALL\t60\t30\t300\n"
                          "NCALLX\t1\t2\t3\n"
                          "NAUTOPUSH\t32\t32\t512\n"
                          "MAXMINOR\t255\t255\t0x7fff\n"
                          "SHORT\t1\n";

long read(const std::string &text, const char *name, int field)
{
    std::istringstream in(text);
    return read_tunable(in, name, field);
}

TEST(ReadTunable, FieldsAndNumberBases)
{
    struct {
        const char *text, *name;
        int field;
        long want;
    } table[] = {
        {MTUNE, "NCALL", 1, 60},
        {MTUNE, "NCALL", 2, 30},
        {MTUNE, "NCALL", 3, 300},
        {MTUNE, "NAUTOPUSH", 3, 512},
        // MAXMINOR's default and maximum are hexadecimal, its minimum is not
        {MTUNE, "MAXMINOR", 3, 0x7fff},
        {MTUNE, "MAXMINOR", 1, 0x255},
        {MTUNE, "MAXMINOR", 2, 255},
        {"MAXMINOR 0x100 1 ffff\n", "MAXMINOR", 3, 0xffff},
        {"MAXMINOR 0x100 1 ffff\n", "MAXMINOR", 1, 0x100},
        {MTUNE, "NOSUCH", 1, 0},
        {MTUNE, "SHORT", 3, 0},
        {"", "NCALL", 1, 0},
        // the last line naming the tunable counts
        {"NCALL 10 1 100\nNCALL 20 1 200\n", "NCALL", 3, 200},
        {"NCALL 10 1 100\nNCALL 20\n", "NCALL", 3, 0},
        // stune: the second word is the value in force
        {"NBUF\t300\nNCALL\t100\n", "NCALL", 1, 100},
        {"MAXMINOR\t0x0ffff\n", "MAXMINOR", 1, 0xffff},
        {"  NCALL   77 1 9\n", "NCALL", 1, 77},
        // the kernel's tunables are 32-bit: larger figures stop at the bound
        {"NCALL 1 1 2147483647\n", "NCALL", 3, 2147483647},
        {"NCALL 1 1 99999999999999999999\n", "NCALL", 3, 2147483647},
        {"NCALL -99999999999999999999 1 1\n", "NCALL", 1, -2147483648L},
        {"MAXMINOR 0 0 fffffffffffff\n", "MAXMINOR", 3, 2147483647},
    };
    for (auto &t : table)
        EXPECT_EQ(read(t.text, t.name, t.field), t.want) << t.name << " field " << t.field << " in\n" << t.text;
}

TEST(ReadTunable, MissingFileReadsZero) { EXPECT_EQ(read_tunable("/nonexistent/mtune", "NCALL", 3), 0); }

std::string rewrite(const std::string &text, const char *name, long value, bool *changed = nullptr)
{
    std::istringstream in(text);
    std::ostringstream out;
    bool c = rewrite_tunable_max(in, out, name, value);
    if (changed)
        *changed = c;
    return out.str();
}

TEST(RewriteTunableMax, OnlyTheTunablesLineChanges)
{
    bool changed = false;
    std::string want = MTUNE;
    want.replace(want.find("NAUTOPUSH\t32\t32\t512\n"), 20, "NAUTOPUSH\t32\t32\t256\t\n");
    EXPECT_EQ(rewrite(MTUNE, "NAUTOPUSH", 256, &changed), want);
    EXPECT_TRUE(changed);

    want = MTUNE;
    want.replace(want.find("MAXMINOR\t255\t255\t0x7fff\n"), 24, "MAXMINOR\t255\t255\t0xffff\t\n");
    EXPECT_EQ(rewrite(MTUNE, "MAXMINOR", 0xffff, &changed), want);

    // NCALLX and the comment that mentions NAUTOPUSH stay as they are
    want = MTUNE;
    want.replace(want.find("NCALL\t60\t30\t300\n"), 16, "NCALL\t60\t30\t428\t\n");
    EXPECT_EQ(rewrite(MTUNE, "NCALL", 428), want);
}

TEST(RewriteTunableMax, EdgesOfTheFileFormat)
{
    bool changed = true;
    EXPECT_EQ(rewrite(MTUNE, "NOSUCH", 5, &changed), MTUNE);
    EXPECT_FALSE(changed);
    // a line without a maximum is not mangled
    EXPECT_EQ(rewrite("SHORT 1 2\n", "SHORT", 5, &changed), "SHORT 1 2\n");
    EXPECT_FALSE(changed);
    // the word after the maximum is kept, and so is more than one
    EXPECT_EQ(rewrite("NCALL 60 30 300 %%INS%%\n", "NCALL", 9), "NCALL\t60\t30\t9\t%%INS%%\n");
    EXPECT_EQ(rewrite("NCALL 60 30 300 a b\n", "NCALL", 9), "NCALL\t60\t30\t9\ta b\n");
    // a hexadecimal default survives the rewrite
    EXPECT_EQ(rewrite("MAXMINOR 0x100 1 0x7fff\n", "MAXMINOR", 0xffff), "MAXMINOR\t0x100\t1\t0xffff\t\n");
    // a last line without newline and lines longer than 79 bytes are copied as they are
    std::string longline = "* " + std::string(150, 'x') + " NCALL 1 2 3\n";
    EXPECT_EQ(rewrite(longline + "NBUF 1 2 3", "NCALL", 9), longline + "NBUF 1 2 3");
    EXPECT_EQ(rewrite("NBUF 1 2 3\nNCALL 60 30 300", "NCALL", 9), "NBUF 1 2 3\nNCALL\t60\t30\t9\t\n");
}

TEST(StateFile, Count)
{
    struct {
        const char *text;
        int want;
    } table[] = {{"128\n", 128}, {"0\n", 0}, {"", 0}, {"junk\n", 0}, {"-40\n", 0}, {"  64", 64}};
    for (auto &t : table) {
        std::istringstream in(t.text);
        EXPECT_EQ(parse_state_count(in), t.want) << "'" << t.text << "'";
    }
    EXPECT_EQ(read_state_count("/nonexistent/tunable"), 0);
}

TEST(TunableRules, NautopushRaised)
{
    struct {
        long current, max;
        int count, last;
        long want;
    } table[] = {
        {0, 512, 128, 0, 256},       // first install, no value in stune: V = count
        {256, 256, 128, 128, 256},   // reinstall with the same count
        {256, 256, 64, 128, 192},    // fewer ports than last time
        {3000, 2000, 128, 0, 2020},  // current above max and 1892 is cut to 1892 first
        {3000, 4000, 128, 0, 3128},  // but not when the max allows it
        {1900, 1000, 0, 0, 1892}, {8000, 9000, 1000, 0, 8192},
        {32, 512, 0, 500, 32},  // a shrink never goes below the stock value
    };
    for (auto &t : table)
        EXPECT_EQ(nautopush_raised(t.current, t.max, t.count, t.last), t.want)
            << t.current << " " << t.max << " " << t.count << " " << t.last;
}

TEST(TunableRules, NautopushLowered)
{
    struct {
        long current, max;
        int last;
        long want;
    } table[] = {
        {256, 256, 128, 128},
        {100, 512, 500, 32},  // more to give back than there is
        {0, 512, 0, 32},      // no value: 32
        {3000, 2000, 100, 1792},
        {3000, 4000, 100, 2900},
    };
    for (auto &t : table)
        EXPECT_EQ(nautopush_lowered(t.current, t.max, t.last), t.want) << t.current << " " << t.max << " " << t.last;
}

TEST(TunableRules, Ncall)
{
    EXPECT_EQ(ncall_raised(300, 128, 0), 428);
    EXPECT_EQ(ncall_raised(428, 128, 128), 428);
    EXPECT_EQ(ncall_raised(100, 0, 400), 50);
    EXPECT_EQ(ncall_lowered(428, 128), 300);
    EXPECT_EQ(ncall_lowered(100, 500), 50);
    EXPECT_EQ(ncall_lowered(0, 0), 50);
    // a maximum at the 32-bit bound stays there instead of wrapping
    EXPECT_EQ(ncall_raised(2147483647, 128, 0), 2147483647);
    EXPECT_EQ(ncall_raised(2147483647, 2147483647, 0), 2147483647);
    EXPECT_EQ(ncall_lowered(-2147483648L, 2147483647), 50);

    struct {
        long n, max, current;
        bool want;
    } table[] = {
        {428, 300, 100, true},
        {428, 300, 500, false},
        {200, 300, 250, true},
        {200, 300, 150, false},
        {300, 300, 100, false},
    };
    for (auto &t : table)
        EXPECT_EQ(ncall_needs_idtune(t.n, t.max, t.current), t.want) << t.n << " " << t.max << " " << t.current;
}

}  // namespace
