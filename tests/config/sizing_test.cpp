// Sizing values from the sizing file and the environment, and the family
// lookups. Files live in the build's own temporary directory.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "config_test_util.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own empty directory, named after the test, under TEST_TMP_DIR. TTYSZ and
// UNTSIZ are cleared both before and after the test, so a value set by one test is never seen by
// the next.
class SizingTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        dir = fs::path(TEST_TMP_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // remove_all first clears files left behind by an earlier run of the same test, so each
        // run starts from an empty directory.
        fs::remove_all(dir);
        fs::create_directories(dir);
        unsetenv("TTYSZ");
        unsetenv("UNTSIZ");
    }
    void TearDown() override
    {
        // Clears the sizing file chosen by siz, so a later test does not start with a path into
        // this test's directory.
        set_siz_file(nullptr);
        unsetenv("TTYSZ");
        unsetenv("UNTSIZ");
        ConfigTest::TearDown();
    }
    // Writes the sizing file and makes it the one read_sizing reads.
    std::string siz(const std::string &text)
    {
        // Every call writes the same file name, so in a loop each case overwrites the text of the
        // one before. Binary mode keeps the bytes exactly as given, such as a missing final
        // newline.
        path = (dir / "vexa.siz").string();
        // The temporary ofstream is flushed and closed at the end of this statement, before
        // set_siz_file and before any read.
        std::ofstream(path, std::ios::binary) << text;
        set_siz_file(path.c_str());
        return path;
    }
    fs::path dir;
    std::string path;
};

// One file is written and one name is read per case. "BDSIZE size-2 256" gives 2, not -2 or 256:
// the first digits after the name count even inside a word, and the minus is not read as a sign.
// Twenty nines overflow an int and come back clamped to 0x7fffffff.
TEST_F(SizingTest, ReadSizValue)
{
    struct {
        const char *text;
        const char *name;
        int value;
    } cases[] = {
        {"BSSIZE=64\n", "BSSIZE", 64},
        {"BSSIZE 64\n", "BSSIZE", 64},
        {"BSSIZE: 64 bytes\n", "BSSIZE", 64},
        {"CHSIZE=100\nCHSIZE=300\n", "CHSIZE", 300},  // the last line counts
        {"CHSIZE=100\nCHSIZE=\n", "CHSIZE", 0},       // ... even without figures
        {"# BSSIZE 64\n BSSIZE 32\n", "BSSIZE", 0},   // must begin the line
        {"FWSIZE 12 and 13\n", "FWSIZE", 12},         // first run of figures
        {"BDSIZE size-2 256\n", "BDSIZE", 2},
        {"VPIXSZ 28", "VPIXSZ", 28},  // last line without newline
        {"CHSIZE 99999999999999999999\n", "CHSIZE", 0x7fffffff},
        {"", "BDSIZE", 0},
    };
    // The file text is streamed into the failure message, since all cases share one test.
    for (const auto &c : cases)
        EXPECT_EQ(read_siz_value(siz(c.text).c_str(), c.name), c.value) << c.text;
}

TEST_F(SizingTest, MissingSizingFileIsReportedNotFatal)
{
    std::string missing = (dir / "none.siz").string();
    // A missing file gives std::nullopt rather than 0, so "no file" stays apart from "file without
    // the value".
    EXPECT_EQ(read_siz_value(missing.c_str(), "BDSIZE"), std::nullopt);
    // The tree is loaded with chsize 100 first, so the 0 below shows read_sizing took nothing from
    // the tree once the file was missing.
    ASSERT_EQ(read_text("config_begin board Nurv_K/Z_(MC) chsize 100 config_end\n"), 0);
    set_siz_file(missing.c_str());
    Sizing s = read_sizing();
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.chsize, 0);  // nothing read at all, not even the tree
}

TEST_F(SizingTest, BoardMemorySizeDefaultsTo128)
{
    // BDSIZE=0, a file with only other names, and an empty file all end at 128; only a nonzero
    // BDSIZE replaces it.
    for (const char *text : {"BDSIZE=0\n", "CHSIZE=4\n", ""}) {
        siz(text);
        EXPECT_EQ(read_sizing().bdsize, 128) << text;
    }
    siz("BDSIZE=256\n");
    EXPECT_EQ(read_sizing().bdsize, 256);
}

TEST_F(SizingTest, FileValuesOverTreeSettings)
{
    // The expectations below pair the tree settings with the fields: boardsize to bssize,
    // f2200size to fwsize, vpixsize to vpixsz, ttysize to ttysz and schedsize to untsiz.
    const std::string conf = "config_begin board Nurv_K/Z_(MC) chsize 100 boardsize 7 f2200size 9 vpixsize 11 "
                             "ttysize 3 schedsize 5 board Nurv_8k config_end\n";
    ASSERT_EQ(read_text(conf), 0);
    // A snapshot of the written tree, compared at the end to show read_sizing leaves the tree
    // unchanged.
    const std::string before = write_text();

    siz("BDSIZE 64\n");  // nothing but BDSIZE: the tree's settings
    Sizing s = read_sizing();
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.bdsize, 64);
    EXPECT_EQ(s.chsize, 100);
    EXPECT_EQ(s.bssize, 7);
    EXPECT_EQ(s.fwsize, 9);
    EXPECT_EQ(s.vpixsz, 11);
    EXPECT_EQ(s.ttysz, 3);
    EXPECT_EQ(s.untsiz, 5);

    // CHSIZE=0 is the last CHSIZE line, so it wins over 204. Because 0 counts as no value, chsize
    // falls back to the tree's 100.
    siz("BSSIZE=64\nFWSIZE=12\nVPIXSZ=28\nCHSIZE=204\nCHSIZE=0\n");  // a 0 is no value
    s = read_sizing();
    EXPECT_EQ(s.chsize, 100);
    EXPECT_EQ(s.bssize, 64);
    EXPECT_EQ(s.fwsize, 12);
    EXPECT_EQ(s.vpixsz, 28);
    EXPECT_EQ(write_text(), before);  // the tree is only read
}

TEST_F(SizingTest, AbsentEverywhereGivesZero)
{
    // No tree is loaded here, so every value the file lacks is 0. first_node shows read_sizing
    // built no tree of its own.
    siz("BDSIZE 64\n");
    Sizing s = read_sizing();
    EXPECT_EQ(s.chsize, 0);
    EXPECT_EQ(s.ttysz, 0);
    EXPECT_EQ(s.untsiz, 0);
    EXPECT_EQ(first_node(), nullptr);
}

TEST_F(SizingTest, EnvironmentValues)
{
    // The tree gives ttysize 9 and schedsize 5; in the cases below, TTYSZ and UNTSIZ override them
    // whenever they are set and not empty.
    ASSERT_EQ(read_text("config_begin board Nurv_K/Z_(MC) schedsize 5 ttysize 9 config_end\n"), 0);
    siz("");
    struct {
        const char *ttysz, *untsiz;  // nullptr: unset
        int tty, unt;
    } cases[] = {
        {"0x40", "010", 64, 8}, {"", nullptr, 9, 5},  // set but empty: the tree's value
        {"abc", "12abc", 0, 12},                      // the leading number, 0 for none
    };
    // Each case either sets or unsets both variables, so no case inherits the environment of the
    // case before it.
    for (const auto &c : cases) {
        c.ttysz ? setenv("TTYSZ", c.ttysz, 1) : unsetenv("TTYSZ");
        c.untsiz ? setenv("UNTSIZ", c.untsiz, 1) : unsetenv("UNTSIZ");
        Sizing s = read_sizing();
        EXPECT_EQ(s.ttysz, c.tty) << c.ttysz;
        EXPECT_EQ(s.untsiz, c.unt) << c.ttysz;
    }
}

// ---------------------------------------------------------------- families

TEST_F(ConfigTest, FamilyOfTypeAndRange)
{
    // 25 and 0 map to no family and give nullptr.
    EXPECT_STREQ(family_of_type(KZ_ISA), "vexa");
    EXPECT_STREQ(family_of_type(GRID_MC), "vexa");
    EXPECT_STREQ(family_of_type(44), "pczk");
    EXPECT_STREQ(family_of_type(45), "wavx");
    EXPECT_STREQ(family_of_type(117), "corv");
    EXPECT_EQ(family_of_type(25), nullptr);
    EXPECT_EQ(family_of_type(0), nullptr);
    int lo = 0, hi = 0;
    // family_range fills lo and hi through the pointers; wavx gives 45 to 62, which agrees with
    // family_of_type(45). An unknown name returns false.
    EXPECT_TRUE(family_range("wavx", &lo, &hi));
    EXPECT_EQ(lo, 45);
    EXPECT_EQ(hi, 62);
    EXPECT_FALSE(family_range("mczz", &lo, &hi));
}

TEST_F(ConfigTest, DeviceNamesOfEachFamily)
{
    ASSERT_EQ(read_text("config_begin\nboard Nurv_K/Z_(MC)\nconfig_end\n"), 0);
    ASSERT_EQ(read_text("config_begin\nboard Corvane_Zp_8 nports 8\nttyname ttya\ncuname cua\nprname pra\n"
                        "config_end\n"),
        0);
    // The ttyname and prname settings follow the Corvane board, yet the vexa lookup still finds
    // them. cuname is not found for vexa, although cua is set.
    EXPECT_STREQ(family_ttyname("vexa"), "ttya");  // the walk passes the corv boards
    EXPECT_STREQ(family_prname("vexa"), "pra");
    EXPECT_EQ(family_cuname("vexa"), nullptr);
    EXPECT_STREQ(family_ttyname("corv"), "ttya");
    EXPECT_STREQ(family_cuname("corv"), "cua");
    EXPECT_EQ(family_ttyname("wavx"), nullptr);
    EXPECT_EQ(family_cuname("nothing"), nullptr);

    // Once a wavx board with its own names is added, wavx resolves to ttyw and cuw, while corv
    // still finds cua after its own board.
    ASSERT_EQ(read_text("config_begin\nboard Nurv_Wavelet_8 nports 8\nttyname ttyw\ncuname cuw\nconfig_end\n"), 0);
    EXPECT_STREQ(family_ttyname("wavx"), "ttyw");
    EXPECT_STREQ(family_cuname("wavx"), "cuw");
    EXPECT_STREQ(family_cuname("corv"), "cua");
}

// ------------------------------------------------------------- bus query

class MicroChannel : public SizingTest {
protected:
    // A uname of our own first in PATH.
    void fake_uname(const std::string &output)
    {
        fs::path bin = dir / "bin";
        fs::create_directories(bin);
        std::string script = (bin / "uname").string();
        // The script prints the given line, standing in for the system uname while its bin
        // directory is first on PATH.
        std::ofstream(script) << "#!/bin/sh\necho '" << output << "'\n";
        // Without the execute bit the shell would not run the script as uname.
        chmod(script.c_str(), 0755);
        const char *old = getenv("PATH");
        // The old PATH is kept for TearDown; an unset PATH is saved as an empty string.
        saved_path = old ? old : "";
        setenv("PATH", (bin.string() + ":" + saved_path).c_str(), 1);
    }
    void TearDown() override
    {
        // PATH is restored only when fake_uname saved a non-empty one.
        if (!saved_path.empty())
            setenv("PATH", saved_path.c_str(), 1);
        SizingTest::TearDown();
    }
    std::string saved_path;
};

TEST_F(MicroChannel, UnameFallback)
{
    fake_uname("SVR4 host 4.2 1 i86/MC 386/486/MC");
    EXPECT_TRUE(is_microchannel());
}

TEST_F(MicroChannel, UnameWithoutMicroChannel)
{
    // The same kind of line, but with i386 and 386/AT, makes is_microchannel answer false.
    fake_uname("SVR4 host 4.2 1 i386 386/AT");
    EXPECT_FALSE(is_microchannel());
}

TEST_F(MicroChannel, BoardFallbackAsksTheBus)
{
    fake_uname("SVR4 host 4.2 1 i86/MC");
    // With no bus test override, the board named below is resolved through the faked uname, giving
    // ZVM_MC.
    set_bus_test(nullptr);  // the real test, through uname
    ASSERT_EQ(read_text("config_begin board Zvm-board config_end\n"), 0);
    EXPECT_EQ(find_board(0)->b.brdtype, ZVM_MC);
}

}  // namespace
