/*
 * Tests the nscreen header writer and the NSCREEN switch on in-memory streams. write_nscr_header
 * turns an NscrDrivers set of flags into FIRST plus driver defines. patch_nscreen rewrites source
 * text and returns whether anything changed. The header table pins down, for each mix of drivers
 * and the microchannel flag, which define carries the DEFS lines and the order of the rest.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "support/nscr/header.h"

namespace {

// Expected as the first line of every header, even when no define follows.
const std::string FIRST = "/* This file is created by SVI for nscreen defines */\n";
// Appended after a define that ends in a backslash, so both declarations become that macro's body;
// the first line's own trailing backslash keeps the second joined.
const std::string DEFS = "unsigned\tint\tnscr_ndev = 0; \\\n"
                         "unsigned\tint\tnscr_pd[1] = { 0 };\n";

std::string header(const NscrDrivers &d)
{
    std::ostringstream out;
    write_nscr_header(out, d);
    return out.str();
}

TEST(NscrHeader, EverySituation)
{
    // Each known name sets its flag; unknown names do nothing and repeats just set the flag again.
    // mc sets microchannel.
    auto drivers = [](std::initializer_list<const char *> names, bool mc = false) {
        NscrDrivers d;
        d.microchannel = mc;
        for (std::string n : names) {
            d.nscr |= n == "nscr";
            d.vexa |= n == "vexa";
            d.pczz |= n == "pczz";
            d.pczk |= n == "pczk";
            d.wavx |= n == "wavx";
            d.mczz |= n == "mczz";
        }
        return d;
    };
    // With nscr set, all defines are plain: VEXA, WAVX, MCZZ when microchannel is set, otherwise
    // VEXA, PCZZ, PCZK, WAVX. Without nscr, the first driver present in that order carries DEFS
    // and the rest of the list follows plain. For example, pczz and wavx without microchannel give
    // PCZZ with DEFS, then VEXA, PCZK, WAVX. If no listed driver is present, only FIRST is
    // written.
    struct {
        const char *what;
        NscrDrivers d;
        std::string body;
    } table[] = {
        {"nscr, MC", drivers({"nscr", "vexa", "mczz"}, true),
            "#define NSCR_VEXA\n#define NSCR_WAVX\n#define NSCR_MCZZ\n"},
        {"nscr alone, MC", drivers({"nscr"}, true), "#define NSCR_VEXA\n#define NSCR_WAVX\n#define NSCR_MCZZ\n"},
        {"nscr", drivers({"nscr", "pczz", "wavx"}),
            "#define NSCR_VEXA\n#define NSCR_PCZZ\n#define NSCR_PCZK\n#define NSCR_WAVX\n"},
        {"MC, vexa", drivers({"vexa", "mczz", "wavx"}, true),
            "#define NSCR_VEXA \\\n" + DEFS + "#define NSCR_MCZZ\n#define NSCR_WAVX\n"},
        {"MC, mczz", drivers({"mczz", "wavx"}, true),
            "#define NSCR_MCZZ \\\n" + DEFS + "#define NSCR_VEXA\n#define NSCR_WAVX\n"},
        {"MC, wavx only", drivers({"wavx", "pczz"}, true), ""},
        {"vexa", drivers({"vexa", "pczz", "pczk", "wavx"}),
            "#define NSCR_VEXA \\\n" + DEFS + "#define NSCR_PCZZ\n#define NSCR_PCZK\n#define NSCR_WAVX\n"},
        {"pczz and wavx", drivers({"pczz", "wavx"}),
            "#define NSCR_PCZZ \\\n" + DEFS + "#define NSCR_VEXA\n#define NSCR_PCZK\n#define NSCR_WAVX\n"},
        {"pczk", drivers({"pczk", "wavx", "mczz"}),
            "#define NSCR_PCZK \\\n" + DEFS + "#define NSCR_VEXA\n#define NSCR_PCZZ\n#define NSCR_WAVX\n"},
        {"wavx", drivers({"wavx", "mczz"}),
            "#define NSCR_WAVX \\\n" + DEFS + "#define NSCR_VEXA\n#define NSCR_PCZZ\n#define NSCR_PCZK\n"},
        {"mczz without MC directory", drivers({"mczz"}), ""},
        {"nothing", drivers({}), ""},
    };
    // The row label is printed on a mismatch.
    for (auto &t : table)
        EXPECT_EQ(header(t.d), FIRST + t.body) << t.what;
}

// Stores patch_nscreen's return value in *changed and returns the rewritten text.
std::string patch(const std::string &text, int n, bool *changed)
{
    std::istringstream in(text);
    std::ostringstream out;
    *changed = patch_nscreen(in, out, n);
    return out.str();
}

// Only a "#define NSCREEN" line followed by a number is rewritten, as define, tab, name, tab,
// value, whatever spacing it had. NSCREENS, a line over 120 characters and a last line without a
// newline pass through unchanged.
TEST(NscreenSwitch, SetsOnlyTheDefine)
{
    const std::string before = "#include <sys/types.h>\n"
                               "/* " +
        std::string(120, '-') +
        " */\n"
        "#define NSCREENS 0\n"
        "#define  NSCREEN   0\n"
        "int x = 1;";
    const std::string after = "#include <sys/types.h>\n"
                              "/* " +
        std::string(120, '-') +
        " */\n"
        "#define NSCREENS 0\n"
        "#define\tNSCREEN\t1\n"
        "int x = 1;";
    bool changed = false;
    EXPECT_EQ(patch(before, 1, &changed), after);
    EXPECT_TRUE(changed);
    // already 1: the file comes back byte for byte
    EXPECT_EQ(patch(after, 1, &changed), after);
    EXPECT_FALSE(changed);
    // Setting 0 rewrites a line that holds 1, in the same tab-separated form.
    EXPECT_EQ(patch("#define NSCREEN 1\n", 0, &changed), "#define\tNSCREEN\t0\n");
    EXPECT_TRUE(changed);
    // a define without a number is not touched
    EXPECT_EQ(patch("#define NSCREEN\n", 1, &changed), "#define NSCREEN\n");
    EXPECT_FALSE(changed);
}

}  // namespace
