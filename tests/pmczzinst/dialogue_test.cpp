// The dialogue's pure pieces: the memory range idcheck is asked about, the
// drivers a family counts as its own, and the port-range texts of a page.
#include <gtest/gtest.h>

#include <string>

#include "pmczzinst/addrcheck.h"
#include "pmczzinst/boardform.h"

namespace {

// pm_mem_range gives upper-case hex bounds without the 0x prefix or leading zeros. 8K kinds span
// 0x200 bytes (D0000–D01FF), Nurv_4k and Nurv_8k span 0x8000 (C8000 + 0x7FFF = CFFFF), and
// Nurv_16j spans 0x10000.
TEST(PmMemRange, WindowOfTheBoardKind)
{
    struct Case {
        const char *type, *text, *low, *high;
    };
    const Case cases[] = {
        {"Nurv_8v(8K,RS232/RS422)", "0x0D0000", "D0000", "D01FF"},
        {"Nurv_4k", "0x0D0000", "D0000", "D7FFF"},
        {"Nurv_8k", "0x0C8000", "C8000", "CFFFF"},
        {"Nurv_16j", "0x0D0000", "D0000", "DFFFF"},
        {"Nurv_2v(8K,RS232)", "0x0C2000", "C2000", "C21FF"},
        // Above 1 MB the window still ends after its start.
        {"Nurv_2v(8K,RS232)", "0xF00000", "F00000", "F001FF"},
        {"Nurv_16j", "0xD00000", "D00000", "D0FFFF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.text);
        std::string low, high;
        // pm_mem_kind turns the type word into the kind that sets the window size.
        ASSERT_TRUE(pm_mem_range(c.text, pm_mem_kind(c.type), low, high));
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }
    std::string low, high;
    // Kind 0 has no window, so no range is produced.
    EXPECT_FALSE(pm_mem_range("0x00", 0, low, high));  // a MicroChannel board has no window
}

TEST(PmOwners, OwnDriversAreNoConflict)
{
    std::string asked;
    // says(name) builds a fake command runner that records the command it was asked to run and
    // answers with name as the owning driver.
    auto says = [&](const char *name) {
        return [&asked, name](const std::string &cmd, std::string &line) {
            asked = cmd;
            line = name;
            return true;
        };
    };
    const PmFamily &pczz = pm_family(PmFamilyKey::Pczz), &pczk = pm_family(PmFamilyKey::Pczk),
                   &mczz = pm_family(PmFamilyKey::Mczz), &wavx = pm_family(PmFamilyKey::Wavx);
    // An owner that is the family's own driver counts as no conflict, shown as an empty result.
    EXPECT_EQ(pm_io_owner(pczz, "0x200", says("pczz")), "");
    EXPECT_EQ(pm_io_owner(pczz, "0x200", says("vexa")), "vexa");
    // The io text 0x200 becomes 200 for both the lower and upper bound of the idcheck query.
    EXPECT_EQ(asked, "/etc/conf/bin/idcheck -r -a -l 200 -u 200");
    // wavx counts "vexa" as its own driver, while pczz does not.
    EXPECT_EQ(pm_io_owner(wavx, "0x1A0", says("vexa")), "");
    EXPECT_EQ(pm_io_owner(mczz, "0x104", says("mczz")), "");
    EXPECT_EQ(pm_mem_owner(pczk, "0x0D0000", 2, says("pczk")), "");
    EXPECT_EQ(pm_mem_owner(pczk, "0x0D0000", 2, says("asy")), "asy");
    // Kind 2 asks about D0000 to D7FFF (32K), and memory queries use -c where io queries use -a.
    EXPECT_EQ(asked, "/etc/conf/bin/idcheck -r -c -l D0000 -u D7FFF");
    asked.clear();
    EXPECT_EQ(pm_mem_owner(mczz, "0x0D0000", 0, says("asy")), "");
    EXPECT_EQ(asked, "");  // mczz never asks about memory
}

TEST(PmPortRanges, PrefixesAndLettersOfEachFamily)
{
    struct Case {
        PmFamilyKey family;
        int board, ports;
        const char *tty, *modem, *print, *print_modem;
    };
    const Case cases[] = {
        {PmFamilyKey::Pczz, 1, 8, "/dev/term/i1a - /dev/term/i1h", "/dev/term/i1A - /dev/term/i1H",
            "/dev/pri1a - /dev/pri1h", "/dev/prI1a - /dev/prI1h"},
        {PmFamilyKey::Pczk, 2, 4, "/dev/term/r2a - /dev/term/r2d", "/dev/term/r2A - /dev/term/r2D",
            "/dev/prr2a - /dev/prr2d", "/dev/prR2a - /dev/prR2d"},
        // Wavelet boards are numbered from 3, and 32 ports end at "ff".
        {PmFamilyKey::Wavx, 1, 32, "/dev/term/s3a - /dev/term/s3ff", "/dev/term/s3A - /dev/term/s3FF",
            "/dev/prs3a - /dev/prs3ff", "/dev/prS3a - /dev/prS3ff"},
        {PmFamilyKey::Corv, 2, 16, "/dev/term/a010s - /dev/term/a01fs", "/dev/term/a010m - /dev/term/a01fm",
            "/dev/a010s - /dev/a01fs", "/dev/a010m - /dev/a01fm"},
    };
    for (const Case &c : cases) {
        const PmFamily &f = pm_family(c.family);
        SCOPED_TRACE(f.name);
        // With a null prname, each family uses its own print prefix.
        PmRanges r = pm_port_ranges(f, c.board, c.ports, nullptr);
        EXPECT_EQ(r.tty, c.tty);
        EXPECT_EQ(r.modem, c.modem);
        EXPECT_EQ(r.print, c.print);
        EXPECT_EQ(r.print_modem, c.print_modem);
    }
    // The file's prname names the print ports.
    EXPECT_EQ(pm_port_ranges(pm_family(PmFamilyKey::Pczz), 1, 2, "prK").print, "/dev/prK1a - /dev/prK1b");
}

}  // namespace
