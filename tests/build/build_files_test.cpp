// The files of the vexa driver package, byte for byte, from configuration
// trees read with the program's own reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "config/vexa.h"
#include "vexainst/vexabuild.h"

namespace {

// open_memstream gives back a buffer that fclose finalises; len bytes are copied and the buffer
// freed here, so WRITER must not close the stream itself.
std::string capture(const std::function<void(FILE *)> &writer)
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    writer(fp);
    fclose(fp);
    std::string s(buf, len);
    free(buf);
    return s;
}

// The configuration tree and the sizing file path are global to the program under test, so each
// case starts and ends with both reset.
class BuildFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Freed before as well as after, so a case never sees boards left by one that failed
        // midway.
        free_tree();
        // TTYSZ and UNTSIZ are cleared so that sizes in the caller's environment cannot change the
        // expected output.
        unsetenv("TTYSZ");
        unsetenv("UNTSIZ");
        std::filesystem::create_directories(TEST_TMP_DIR);
        // An empty sizing file by default, so sizes come from the tree or from the defaults unless
        // a case writes one.
        siz("");
    }
    void TearDown() override
    {
        free_tree();
        // The sizing path is kept, not copied, so it is cleared before siz_path is destroyed with
        // the fixture.
        set_siz_file(nullptr);
    }
    // The sizing file the driver package installs.
    void siz(const std::string &text)
    {
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // is handed on.
        std::ofstream(siz_path) << text;
        set_siz_file(siz_path.c_str());  // kept, not copied
    }
    // One file per test: ctest runs the tests side by side.
    std::string siz_path =
        std::string(TEST_TMP_DIR) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".siz";
    // Appends one family's configuration file to the tree.
    static void load(const std::string &conf)
    {
        // fmemopen takes a non-const buffer; the stream is opened read-only, so conf is not
        // changed. Each load appends its boards to those already in the tree.
        FILE *fp = fmemopen(const_cast<char *>(conf.data()), conf.size(), "r");
        ASSERT_NE(fp, nullptr);
        ASSERT_EQ(read_config(fp), 0) << conf;
        fclose(fp);
    }
};

// ------------------------------------------------------------ configurations

// The K/Z board of the space file's example and a Zvm board.
const char *const KZ_AND_ZVM = "config_begin\n"
                               "board\tNurv_K/Z_(ISA)\n\tio 0x324\n\tmem 0xd0000\n"
                               "\tline 0\n\t\tspeed 14\n"
                               "\t\tconc kz\n\t\t\tspeed 10\n\t\t\tnports 16\n\t\t\tid a\n"
                               "\t\tconc kz\n\t\t\tspeed 14\n\t\t\tnports 16\n\t\t\tid b\n"
                               "\t\t\tmodule ports\n\t\t\t\tnports 8\n\t\t\t\tid c\n"
                               "\tline 1\n\t\tspeed 12\n"
                               "\t\tconc kz\n\t\t\tspeed 12\n\t\t\tnports 8\n\t\t\tid d\n"
                               "board\tNurv_Zvm_(ISA)\n\tio 0x300\n\tmem 0xd8000\n"
                               "\tmodule ports\n\t\tnports 16\n\t\tid e\n"
                               "\tmodule ports\n\t\tnports 16\n\t\tid f\n"
                               "altpin 1\n"
                               "config_end\n";

// Seven boards of all four families, in the order the installation merges
// them: vexa, corv, pczk (here before wavx, so the list ends with a Wavelet).
const char *const MIXED_VEXA = "config_begin\n"
                               "board\tNurv_VEX/Z_(PCI)\n\tio 0xec00\n\tmem 0xfe000000\n"
                               "\tline 0\n\t\tspeed 74\n"
                               "\t\tconc vex\n\t\t\tspeed 74\n\t\t\tnports 16\n\t\t\tid h\n"
                               "\t\t\tmodule ports\n\t\t\t\tnports 16\n\t\t\t\tid i\n"
                               "\t\t\tmodule modem\n\t\t\t\tnports 4\n\t\t\t\tid j\n"
                               "\t\tconc vex\n\t\t\tspeed 70\n\t\t\tnports 8\n\t\t\tid k\n"
                               "\tline 1\n\t\tspeed 69\n"
                               "\t\tconc vex\n\t\t\tspeed 66\n\t\t\tnports 8\n\t\t\tid l\n"
                               "board\tNurv_Gridlet_(ISA)\n\tio 0x2a0\n\tmem 0xd4000\n"
                               "\tline 0\n\t\tspeed 14\n"
                               "\t\tconc kz\n\t\t\tspeed 10\n\t\t\tnports 16\n\t\t\tid m\n"
                               "altpin 1\n"
                               "config_end\n";
// The second Corvane board has no io or mem, so it shows as 0x0 in the port and memory tables.
const char *const MIXED_CORV = "config_begin\n"
                               "board\tCorvane_16_(ISA,256K)\n\tio 0x300\n\tmem 0xd0000\n\tnports 16\n"
                               "board\tCorvane_Zp_8\n\tnports 8\n"
                               "altpin 1\n"
                               "config_end\n";
// As with the Corvane pair, the PCI board has no io or mem; this family's altpin is 0.
const char *const MIXED_PCZK = "config_begin\n"
                               "board\tNurv_8k\n\tio 0x104\n\tmem 0xe0000\n\tnports 8\n"
                               "board\tNurv_8k(PCI)\n\tnports 8\n"
                               "altpin 0\n"
                               "config_end\n";
// A single Wavelet board, the last in the merged list.
const char *const MIXED_WAVX = "config_begin\n"
                               "board\tNurv_Wavelet_Plus_16(32K)\n\tio 0x200\n\tmem 0xd8000\n\tnports 16\n"
                               "altpin 1\n"
                               "config_end\n";

// Written out by hand: "#define " and the name in 16 columns.
const char *const SPACE_HEAD = "#include <sys/nvnscr.h>\n"
                               "\n"
                               "#define SUBTYPE         0007\n"
                               "#define T_PCZJ          0000\n"
                               "#define T_PCZM          0001\n"
                               "#define T_PCZV          0002\n"
                               "#define T_PCZK          0003\n"
                               "#define T_WV            0004\n"
                               "#define T_WV_PLUS       0005\n"
                               "#define FAMILY          0070\n"
                               "#define T_COMZJ         0000\n"
                               "#define T_PCZZ          0010\n"
                               "#define T_KZ            0020\n"
                               "#define T_VEX           0030\n"
                               "#define T_PCLITE        0040\n"
                               "#define T_WVZZ          0050\n"
                               "#define T_CRZZ          0060\n"
                               "#define BUSTYPE         0700\n"
                               "#define T_ISABUS        0000\n"
                               "#define T_MCBUS         0100\n"
                               "#define T_EISABUS       0200\n"
                               "#define T_PCIBUS        0400\n"
                               "\n";

// --------------------------------------------------------------- space file

TEST_F(BuildFiles, SpaceFileOfConcentratorChainsAndAZvmBoard)
{
    // The 80 channels are the sums of the ports: board one has 16 + 16 + 8 + 8 = 48, and the Zvm
    // board has its two modules, 16 + 16 = 32. Each table is (size * 80 + 3) / 4: vexabrd 2560 is
    // 80 * 128 / 4, and vexachan 4080 is 80 * 204 / 4. vexasched is twice the channels, 160. In
    // vexa1_config the concentrator with a module is flagged 0x80 and followed by the module's 8
    // ports; the Zvm board's modules leave its list holding only 0xff.
    load(KZ_AND_ZVM);
    std::string want = std::string(SPACE_HEAD) +
        "unsigned\tint\tvexancrd = 2;\n"
        "unsigned\tint\tvexa_tot_chan = 80;\n"
        "unsigned\tint\tvexavaddr[2] = {0};\n"
        "unsigned\tint\tvexachbptr[2] = {0};\n"
        "unsigned\tint\tvexasched[160] = {0};\n"
        "unsigned\tint\tvexa_fw_tunable[240] = {0};\n"
        "unsigned\tint\tvexabrd[2560] = {0};\n"
        "unsigned\tint\tvexavpix[560] = {0};\n"
        "unsigned\tint\tvexachan[4080] = {0};\n"
        "unsigned\tint\tvexanports[] = { 48, 32 };\n"
        "unsigned\tint\tvexa_port[] = { 0x324, 0x300, };\n"
        "unsigned\tint\tvexa_mem[] = { 0xd0000, 0xd8000, }; \n"
        "unsigned\tint\tvexa_altpin[] = { 1, 1,  }; \n"
        "unsigned\tchar\tvexa1_config[] = { \n"
        "\t00, 14,\n"
        "\t\t16, 10,\n"
        "\t\t0x80 + 16, 8,14,\n"
        "\t00, 12,\n"
        "\t\t8, 12,\n"
        "\t0xff\n};\n"
        "unsigned\tchar\tvexa2_config[] = { \n"
        "\t0xff\n};\n"
        "unsigned char *vexa_config[] = { \n\tvexa1_config, vexa2_config, \n};\n"
        "unsigned\tshort\tvexa_brd_type[] = {\n\tT_KZ|T_ISABUS, T_PCLITE|T_ISABUS, \n}; \n"
        "int vexav86setint() { return(v86setint()); }\n"
        "\nNSCR_VEXA \n\n";
    // Compared byte for byte, so any change in blanks or tabs of the writer fails here.
    EXPECT_EQ(capture([](FILE *f) { Generate(f, false, false); }), want);
}

TEST_F(BuildFiles, SpaceFileOfAllFamiliesWithSizingFileAndNcrmKernel)
{
    // The last BDSIZE wins, 124 * 64 / 4 = 1984. "CHSIZE 101" without '=' and "FWSIZE: 5 bytes"
    // are still read: 124 * 101 / 4 = 3131, and 124 * 5 / 4 = 155. VPIXSZ 30 gives 124 * 30 / 4 =
    // 930.
    siz("BDSIZE=32\nCHSIZE 101\nFWSIZE: 5 bytes\nVPIXSZ=30\nBDSIZE=64\n");
    load(MIXED_VEXA);
    load(MIXED_CORV);
    load(MIXED_PCZK);
    load(MIXED_WAVX);
    // 124 channels: 52 on the VEX/Z board (16 + 16 + 4 + 8 + 8), 16 on the Gridlet, and the rest
    // from the file boards. Boards without io or mem in their files show as 0x0.
    std::string want = std::string(SPACE_HEAD) +
        "unsigned\tint\tvexancrd = 7;\n"
        "unsigned\tint\tvexa_tot_chan = 124;\n"
        "unsigned\tint\tvexavaddr[7] = {0};\n"
        "unsigned\tint\tvexachbptr[7] = {0};\n"
        "unsigned\tint\tvexasched[248] = {0};\n"
        "unsigned\tint\tvexa_fw_tunable[155] = {0};\n"
        "unsigned\tint\tvexabrd[1984] = {0};\n"
        "unsigned\tint\tvexavpix[930] = {0};\n"
        "unsigned\tint\tvexachan[3131] = {0};\n"
        "unsigned\tint\tvexanports[] = { 52, 16, 16, 8, 8, 8, 16,  };\n"
        "unsigned\tint\tvexa_port[] = { 0xec00, 0x2a0, 0x300, 0x0, 0x104, 0x0, 0x200, };\n"
        "unsigned\tint\tvexa_mem[] = { 0xfe000000, 0xd4000, 0xd0000, 0x0, 0xe0000, 0x0, 0xd8000, }; \n"
        "unsigned\tint\tvexa_altpin[] = { 1, 0, 0, 0, 0, 0, 0,  }; \n"
        "unsigned\tchar\tvexa1_config[] = { \n"
        "\t00, 74,\n"
        "\t\t0x80 + 16, 0x80 + 16, 4,74,\n"
        "\t\t8, 74,\n"
        "\t00, 69,\n"
        "\t\t8, 69,\n"
        "\t0xff\n};\n"
        "unsigned\tchar\tvexa2_config[] = { \n"
        "\t00, 14,\n"
        "\t\t16, 14,\n"
        "\t0xff\n};\n"
        "unsigned\tchar\tvexa3_config[] = { \n\t0xff\n};\n"
        "unsigned\tchar\tvexa4_config[] = { \n\t0xff\n};\n"
        "unsigned\tchar\tvexa5_config[] = { \n\t0xff\n};\n"
        "unsigned\tchar\tvexa6_config[] = { \n\t0xff\n};\n"
        "unsigned\tchar\tvexa7_config[] = { \n\t0xff\n};\n"
        "unsigned char *vexa_config[] = { \n\tvexa1_config, vexa2_config, vexa3_config, vexa4_config, "
        "vexa5_config, vexa6_config, vexa7_config, \n};\n"
        "unsigned\tshort\tvexa_brd_type[] = {\n\tT_VEX|T_PCIBUS, T_KZ|T_WV|T_ISABUS, T_CRZZ|T_ISABUS, "
        "T_CRZZ|T_PCIBUS, T_PCZK|T_PCLITE|T_ISABUS, T_PCZK|T_PCLITE|T_PCIBUS, T_WVZZ|T_WV_PLUS|T_ISABUS, \n}; \n"
        "int vexav86setint() { return(-1); }\n"
        "\nNSCR_VEXA \n\n";
    // This pair of flags gives the vexav86setint line that returns -1, unlike the v86setint call
    // above.
    EXPECT_EQ(capture([](FILE *f) { Generate(f, true, true); }), want);
    // The sizing values are passed in; the tree stays as read.
    EXPECT_EQ(first_of_kind(CHSIZE_NODE), nullptr);
}

TEST_F(BuildFiles, SpaceFileSizesFromTheTreeWhereTheSizingFileHasNone)
{
    // The tree sets chsize 10 and vpixsize 3 and gives 16 channels.
    load("config_begin\nboard\tNurv_Zvm_(ISA)\n\tio 0x300\n\tmem 0xd8000\n"
         "\tmodule ports\n\t\tnports 16\n\t\tid e\nchsize 10\nvpixsize 3\nconfig_end\n");
    // Where the sizing file names a size it wins over the tree: VPIXSZ 1 beats vpixsize 3, giving
    // 16 * 1 / 4 = 4. CHSIZE is absent, so the tree's 10 gives 16 * 10 / 4 = 40.
    siz("BDSIZE=4\nVPIXSZ=1\n");
    std::string out = capture([](FILE *f) { Generate(f, false, false); });
    EXPECT_NE(out.find("unsigned\tint\tvexa_fw_tunable[48] = {0};\n"  // 12 by default
                       "unsigned\tint\tvexabrd[16] = {0};\n"
                       "unsigned\tint\tvexavpix[4] = {0};\n"     // the file's 1
                       "unsigned\tint\tvexachan[40] = {0};\n"),  // the tree's 10
        std::string::npos)
        << out;
    // bdsize 8 gives 16 * 8 / 4 = 32; chsize 0 and the untouched vpixsz fall to the defaults seen
    // above, 16 * 204 / 4 = 816 and 16 * 28 / 4 = 112.
    Sizing s;  // values passed in as they are, the defaults for zeros
    s.bdsize = 8;
    s.chsize = 0;
    out = capture([&s](FILE *f) { write_space(f, s, false, false); });
    EXPECT_NE(out.find("unsigned\tint\tvexabrd[32] = {0};\n"
                       "unsigned\tint\tvexavpix[112] = {0};\n"
                       "unsigned\tint\tvexachan[816] = {0};\n"),
        std::string::npos)
        << out;
}

// Sizes that would not fit the driver's tables are refused with what does
// not fit, and nothing is written: never a negative or wrapped array size.
TEST_F(BuildFiles, SpaceFileRefusesWhatDoesNotFit)
{
    // 16 + 16 + 8 + 8 + 16 + 16 = 80 channels.
    load(KZ_AND_ZVM);
    const long long most = SPACE_TABLE_MAX;  // (size * 80 + 3) / 4 <= most while size * 80 <= 4 * most
    // A pointer to member lets one loop set a different field of Sizing in each case.
    struct Case {
        const char *name;
        int Sizing::*field;
        long long value;
        const char *table;  // nullptr: fits
    } cases[] = {
        {"bdsize_largest", &Sizing::bdsize, most * 4 / 80, nullptr},
        {"bdsize_one_past", &Sizing::bdsize, most * 4 / 80 + 1, "vexabrd[] (BDSIZE)"},
        {"bdsize_that_made_it_negative", &Sizing::bdsize, 0x7fffffff, "vexabrd[] (BDSIZE)"},
        {"chsize_one_past", &Sizing::chsize, most * 4 / 80 + 1, "vexachan[] (CHSIZE)"},
        {"vpixsz_one_past", &Sizing::vpixsz, most * 4 / 80 + 1, "vexavpix[] (VPIXSZ)"},
        {"fwsize_one_past", &Sizing::fwsize, most * 4 / 80 + 1, "vexa_fw_tunable[] (FWSIZE)"},
        {"fwsize_negative", &Sizing::fwsize, -1, "vexa_fw_tunable[] (FWSIZE)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Sizing s;
        s.ok = true;
        // 0x7fffffff still fits an int, so the cast keeps every value as written; -1 stays
        // negative.
        s.*c.field = static_cast<int>(c.value);
        SpaceTables t;
        // space_tables answers with the reason a table does not fit, or with nothing, and fills T
        // with the sizes.
        std::optional<std::string> why = space_tables(s, &t);
        bool written = true;
        // written starts true so that a false return from write_space is seen.
        std::string out = capture([&](FILE *f) { written = write_space(f, s, false, false); });
        if (!c.table) {
            EXPECT_FALSE(why) << *why;
            EXPECT_TRUE(written);
            // bdsize is most * 4 / 80 rounded down, which loses less than one; one unit of bdsize
            // is 80 / 4 = 20 table entries, so the table is above most - 20.
            EXPECT_GT(t.brd, most - 20);  // the largest BDSIZE gives a table close to the bound
            EXPECT_NE(out.find("vexabrd[" + std::to_string(t.brd) + "]"), std::string::npos);
            continue;
        }
        ASSERT_TRUE(why);
        EXPECT_NE(why->find(c.table), std::string::npos) << *why;
        EXPECT_FALSE(written);
        // A refused size writes no bytes at all, not a part of the file.
        EXPECT_EQ(out, "");
    }
}

// A tree the dialogue edited can hold a negative count; it never reaches an
// array size.
TEST_F(BuildFiles, SpaceFileRefusesNegativeCounts)
{
    load(KZ_AND_ZVM);
    set_nports(line_conc(board_line(find_board(0), 0), 0), -100);
    Sizing s;
    // A null table pointer is accepted when only the reason is wanted.
    std::optional<std::string> why = space_tables(s, nullptr);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("would be -"), std::string::npos) << *why;
    EXPECT_EQ(capture([&](FILE *f) { write_space(f, s, false, false); }), "");
}

TEST_F(BuildFiles, SpaceFileWithoutBoards)
{
    // With no boards every count and table is 0, the per-board config arrays are absent, and this
    // pair of flags writes no vexav86setint line.
    load("config_begin\nconfig_end\n");
    std::string want = std::string(SPACE_HEAD) +
        "unsigned\tint\tvexancrd = 0;\n"
        "unsigned\tint\tvexa_tot_chan = 0;\n"
        "unsigned\tint\tvexavaddr[0] = {0};\n"
        "unsigned\tint\tvexachbptr[0] = {0};\n"
        "unsigned\tint\tvexasched[0] = {0};\n"
        "unsigned\tint\tvexa_fw_tunable[0] = {0};\n"
        "unsigned\tint\tvexabrd[0] = {0};\n"
        "unsigned\tint\tvexavpix[0] = {0};\n"
        "unsigned\tint\tvexachan[0] = {0};\n"
        "unsigned\tint\tvexanports[] = {  };\n"
        "unsigned\tint\tvexa_port[] = { };\n"
        "unsigned\tint\tvexa_mem[] = { }; \n"
        "unsigned\tint\tvexa_altpin[] = {  }; \n"
        "unsigned char *vexa_config[] = { \n\t\n};\n"
        "unsigned\tshort\tvexa_brd_type[] = {\n\t\n}; \n"
        "\nNSCR_VEXA \n\n";
    // 4.2MP without the ncrm kernel: no VP/ix hook at all.
    EXPECT_EQ(capture([](FILE *f) { Generate(f, false, true); }), want);
}

TEST_F(BuildFiles, SpaceFileOfZeroChannelsAndOtherFamilyAltpin)
{
    // A Zvm board without modules carries no channels; a 4k board before it
    // takes the altpin of its own file, the Zvm board that of the vexa file.
    load("config_begin\nboard\tNurv_4k\n\tio 0x108\n\tmem 0xe8000\n\tnports 0\naltpin 1\nconfig_end\n");
    // Neither board has ports, so the channel tables are all 0 while vexavaddr and vexachbptr
    // still hold one entry per board.
    load("config_begin\nboard\tNurv_Zvm_(EISA)\n\tio 0x1000\n\tmem 0xd0000\naltpin 0\nconfig_end\n");
    std::string out = capture([](FILE *f) { Generate(f, false, false); });
    EXPECT_NE(out.find("unsigned\tint\tvexa_tot_chan = 0;\n"
                       "unsigned\tint\tvexavaddr[2] = {0};\n"
                       "unsigned\tint\tvexachbptr[2] = {0};\n"
                       "unsigned\tint\tvexasched[0] = {0};\n"
                       "unsigned\tint\tvexa_fw_tunable[0] = {0};\n"
                       "unsigned\tint\tvexabrd[0] = {0};\n"
                       "unsigned\tint\tvexavpix[0] = {0};\n"
                       "unsigned\tint\tvexachan[0] = {0};\n"
                       "unsigned\tint\tvexanports[] = { 0, 0 };\n"),
        std::string::npos)
        << out;
    // The 4k board keeps altpin 1 from its own file, and the Zvm board takes 0 from the second
    // file.
    EXPECT_NE(out.find("unsigned\tint\tvexa_altpin[] = { 1, 0,  }; \n"), std::string::npos) << out;
    // The 4k board's type adds T_PCZK to T_PCLITE; the EISA Zvm board is T_PCLITE alone.
    EXPECT_NE(out.find("{\n\tT_PCZK|T_PCLITE|T_ISABUS, T_PCLITE|T_EISABUS, \n}; \n"), std::string::npos) << out;
}

TEST_F(BuildFiles, SpaceFileBoardsWithoutPortTextAndCorvaneBuses)
{
    // A MicroChannel Wavelet has no I/O port in its file; Corvane boards of
    // every bus keep the type table in step with the others.
    load("config_begin\n"
         "board\tNurv_Wavelet_Plus(MC)_8\n\tmem 0xc8000\n\tnports 8\n"
         "board\tCorvane_8_(EISA)\n\tio 0x1000\n\tmem 0xd0000\n\tnports 8\n"
         "board\tCorvane_16_(MC,256K)\n\tio 0x1400\n\tmem 0xc0000\n\tnports 16\n"
         "config_end\n");
    std::string out = capture([](FILE *f) { Generate(f, false, false); });
    // A board without io is written as 0x0, so the port table keeps one entry per board.
    EXPECT_NE(out.find("unsigned\tint\tvexa_port[] = { 0x0, 0x1000, 0x1400, };\n"), std::string::npos) << out;
    EXPECT_NE(out.find("{\n\tT_WVZZ|T_WV_PLUS|T_MCBUS, T_CRZZ|T_EISABUS, T_CRZZ|T_MCBUS, \n}; \n"), std::string::npos)
        << out;
    // The Corvane boards' 8 and 16 ports come from their nports lines.
    EXPECT_NE(out.find("unsigned\tint\tvexanports[] = { 8, 8, 16,  };\n"), std::string::npos) << out;
}

TEST_F(BuildFiles, FamilyAltpinLookup)
{
    // With nothing loaded the lookup gives 0, not an error.
    EXPECT_EQ(family_altpin("VEXA"), 0);  // empty tree
    load(MIXED_PCZK);                     // altpin 0 after the 4k/8k boards
    load(MIXED_WAVX);                     // altpin 1
    EXPECT_EQ(family_altpin("PCZK"), 0);
    EXPECT_EQ(family_altpin("VEXA"), 0);  // no multi-board board: no flag
    load(MIXED_VEXA);                     // altpin 1 behind the VEX/Z and Gridlet boards
    // Once the vexa file is merged, the VEXA family takes its altpin 1.
    EXPECT_EQ(family_altpin("VEXA"), 1);
}

// ----------------------------------------------------------------- node list

TEST_F(BuildFiles, NodeListOfAllFamilies)
{
    // Every board takes a block of 1024 minor numbers in the order loaded, and each port takes
    // four consecutive minors: two device nodes and two printer nodes. The first K/Z board starts
    // at 0, the second at 1024, the Corvanes at 2048 and 3072, the 4k board at 4096, and the
    // Wavelet at 5120. Concentrator letter a numbers its ports across both K/Z boards, so the
    // second board's port is a03. "prname lp" sets the printer prefix of the vexa boards; the
    // other families here use "pr".
    load("config_begin\n"
         "board\tNurv_K/Z_(ISA)\n\tio 0x324\n\tmem 0xd0000\n"
         "\tline 0\n\t\tspeed 14\n\t\tconc kz\n\t\t\tspeed 14\n\t\t\tnports 2\n\t\t\tid a\n"
         "board\tNurv_K/Z_(EISA)\n\tio 0x1000\n\tmem 0xd8000\n"
         "\tline 0\n\t\tspeed 14\n\t\tconc kz\n\t\t\tspeed 14\n\t\t\tnports 1\n\t\t\tid a\n"
         "\t\t\tmodule ports\n\t\t\t\tnports 1\n\t\t\t\tid b\n"
         "prname lp\n"
         "config_end\n");
    load("config_begin\n"
         "board\tCorvane_16_(ISA,256K)\n\tio 0x300\n\tmem 0xd0000\n\tnports 2\n"
         "board\tCorvane_Zp_8\n\tnports 1\n"
         "config_end\n");
    load("config_begin\nboard\tNurv_4k\n\tio 0x104\n\tmem 0xe0000\n\tnports 2\nconfig_end\n");
    load("config_begin\nboard\tNurv_Wavelet_4\n\tio 0x200\n\tmem 0xd8000\n\tnports 1\nconfig_end\n");
    // Vexa-file boards separate name and minor with a blank, the others with a tab.
    std::string want = "a01m 0\na01s 1\nlpa01m 2\nlpa01s 3\n"
                       "a02m 4\na02s 5\nlpa02m 6\nlpa02s 7\n"
                       "a03m 1024\na03s 1025\nlpa03m 1026\nlpa03s 1027\n"
                       "b01m 1028\nb01s 1029\nlpb01m 1030\nlpb01s 1031\n"
                       "a000m\t2048\na000s\t2049\npra000m\t2050\npra000s\t2051\n"
                       "a001m\t2052\na001s\t2053\npra001m\t2054\npra001s\t2055\n"
                       "a010m\t3072\na010s\t3073\npra010m\t3074\npra010s\t3075\n"
                       "r1a\t4097\nr1A\t4096\nprr1a\t4099\nprr1A\t4098\n"
                       "r1b\t4101\nr1B\t4100\nprr1b\t4103\nprr1B\t4102\n"
                       "s3A\t5120\ns3a\t5121\nprs3A\t5122\nprs3a\t5123\n";
    // Compared whole, so the order of lines, including lowercase before uppercase for the 4k
    // board, is part of the format.
    EXPECT_EQ(capture([](FILE *f) { write_node_list(f); }), want);
}

TEST_F(BuildFiles, NodeListPrinterPrefixDefaultAndZvmModules)
{
    // Two modules share id e, so the second continues at e02 with minors 4 to 7; no prname line
    // leaves the "pr" prefix.
    load("config_begin\n"
         "board\tNurv_Zvm_(ISA)\n\tio 0x300\n\tmem 0xd8000\n"
         "\tmodule ports\n\t\tnports 1\n\t\tid e\n"
         "\tmodule modem\n\t\tnports 1\n\t\tid e\n"
         "config_end\n");
    EXPECT_EQ(capture([](FILE *f) { write_node_list(f); }),
        "e01m 0\ne01s 1\npre01m 2\npre01s 3\n"
        "e02m 4\ne02s 5\npre02m 6\npre02s 7\n");
}

TEST_F(BuildFiles, NodeListOfAWavelet32DoublesTheLetters)
{
    // 32 ports run A to Z and then double to AA to FF: port 25 is Z at 100, and port 26 is AA at
    // 104. The next board starts at s4 with minor 1024.
    load("config_begin\nboard\tNurv_Wavelet_Plus_32(64K)\n\tio 0x200\n\tmem 0xd0000\n\tnports 32\nconfig_end\n");
    load("config_begin\nboard\tNurv_Wavelet_8\n\tio 0x208\n\tmem 0xd4000\n\tnports 1\nconfig_end\n");
    std::string out = capture([](FILE *f) { write_node_list(f); });
    EXPECT_NE(out.find("s3Z\t100\ns3z\t101\nprs3Z\t102\nprs3z\t103\n"
                       "s3aa\t105\ns3AA\t104\nprs3aam\t107\nprs3AAs\t106\n"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("s3ff\t125\ns3FF\t124\nprs3ffm\t127\nprs3FFs\t126\n"
                       "s4A\t1024\ns4a\t1025\nprs4A\t1026\nprs4a\t1027\n"),
        std::string::npos)
        << out;
    // 32 + 1 ports, four lines each.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4 * 33);
}

// ------------------------------------------------------------ Master, System

TEST_F(BuildFiles, MasterInBothReleaseForms)
{
    // In the single-processor form, the count column follows the cases: 64 gives 128, 128 gives
    // 256, and 129 gives 384, the next multiple of 64 doubled. The multiprocessor form has no
    // count and adds $depend nscr only when asked.
    struct Case {
        bool mp, depend;
        int channels;
        const char *want;
    } cases[] = {
        {false, false, 64, "vexa\tI\ticfSH\tvexa\t0\t0\t1\t128\t-1\n"},
        {false, true, 0, "vexa\tI\ticfSH\tvexa\t0\t0\t1\t0\t-1\n"},
        {false, false, 128, "vexa\tI\ticfSH\tvexa\t0\t0\t1\t256\t-1\n"},
        {false, false, 129, "vexa\tI\ticfSH\tvexa\t0\t0\t1\t384\t-1\n"},
        {true, false, 64, "$version 2\n$interface ddi 6mp\n$entry init\nvexa\tvexa\thcS\t0\t0\t0\n"},
        {true, true, 64, "$version 2\n$interface ddi 6mp\n$entry init\n$depend nscr\nvexa\tvexa\thcS\t0\t0\t0\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(capture([&](FILE *f) { write_master(f, c.mp, c.depend, c.channels); }), c.want)
            << c.mp << c.depend << c.channels;
}

TEST_F(BuildFiles, SystemLinePerBoardWithPorts)
{
    // Only boards with ports get a line: the Zvm board without modules is absent. The K/Z boards'
    // third column is their port total, 16 and 4 + 4 = 8.
    load("config_begin\n"
         "board\tNurv_K/Z_(ISA)\n\tio 0x324\n\tmem 0xd0000\n"
         "\tline 0\n\t\tspeed 14\n\t\tconc kz\n\t\t\tspeed 14\n\t\t\tnports 16\n\t\t\tid a\n"
         "board\tNurv_K/Z_(EISA)\n\tio 0x324\n\tmem 0xd8000\n"
         "\tline 0\n\t\tspeed 14\n\t\tconc kz\n\t\t\tspeed 14\n\t\t\tnports 4\n\t\t\tid b\n"
         "\t\t\tmodule ports\n\t\t\t\tnports 4\n\t\t\t\tid c\n"
         "board\tNurv_Zvm_(ISA)\n\tio 0x300\n\tmem 0xd4000\n"
         "board\tNurv_VEX/Z_(MC)\n\tio 0xec00\n\tmem 0xc0000\n"
         "\tline 0\n\t\tspeed 74\n\t\tconc vex\n\t\t\tspeed 74\n\t\t\tnports 8\n\t\t\tid d\n"
         "config_end\n");
    load("config_begin\nboard\tNurv_8k\n\tio 0x0104\n\tmem 0xe0000\n\tnports 8\n"
         "board\tNurv_8k(PCI)\n\tnports 8\nconfig_end\n");
    load("config_begin\nboard\tNurv_Wavelet_Plus(MC)_8\n\tmem 0xc8000\n\tnports 8\n"
         "board\tNurv_Wavelet_8\n\tio 0xa00\n\tmem 0xd0000\n\tnports 8\nconfig_end\n");
    load("config_begin\nboard\tCorvane_16_(ISA,256K)\n\tio 0x300\n\tmem 0xd0000\n\tnports 16\nconfig_end\n");
    const char *lines = "vexa\tY\t16\t0\t0\t0\t324\t327\t00000\t00000%s\n"
                        "vexa\tY\t8\t0\t0\t0\t324\t324\t00000\t00000%s\n"
                        "vexa\tY\t8\t0\t0\t0\tec00\tec00\t0\t0%s\n"
                        "vexa\tY\t8\t0\t0\t0\t104\t104\t00000\t00000%s\n"
                        "vexa\tY\t8\t0\t0\t0\t0\t0\t00000\t00000%s\n"
                        "vexa\tY\t8\t0\t0\t0\t0\t0\t00000\t00000%s\n"
                        "vexa\tY\t8\t0\t0\t0\ta00\ta00\t00000\t00000%s\n"
                        "vexa\tY\t16\t0\t0\t0\t0\t0\t00000\t00000%s\n";
    char want[1024];
    // The same eight lines with empty endings give the first form.
    snprintf(want, sizeof want, lines, "", "", "", "", "", "", "", "");
    EXPECT_EQ(capture([](FILE *f) { write_system(f, false); }), want);
    const char *d = "\t-1";
    // The second form ends every line with a tab and -1 and starts with a version line.
    snprintf(want, sizeof want, lines, d, d, d, d, d, d, d, d);
    EXPECT_EQ(capture([](FILE *f) { write_system(f, true); }), std::string("$version 2\n") + want);
}

TEST(IoTextFigure, HexadecimalTextWithoutPrefix)
{
    struct {
        const char *in, *want;
    } cases[] = {
        {"0x324", "324"},
        {"0x0", "0"},
        {nullptr, "0"},
        {"", "0"},
        {"0x0104", "104"},
        {"0xa00", "a00"},
        {"0XFC00", "fc00"},
        {"x", "0"},
    };
    for (auto &c : cases)
        EXPECT_EQ(io_text_figure(c.in), c.want) << (c.in ? c.in : "(null)");
}

// ------------------------------------------------------------------- scripts

// The boot script after the device-table lookup, written out by hand.
const char *const RC_BODY = "\nif [ -z \"$6\" ]\nthen exit 1\nfi\ndevmajor=$6\n"
                            "#\n# New files are being used on every new release of the OS to signify\n"
                            "# a kernel rebuild, just in case a new one is added we will start to\n"
                            "# check if our first node exists, if it does not, we will proceed,\n"
                            "# assuming that none do...\n#\n"
                            "\n[ -f /etc/.vexa.nodes ] && read firstnode minor < /etc/.vexa.nodes\n"
                            "\nif [ -f /etc/.new_vexa -o ! -c /dev/term/$firstnode ]\n"
                            "then\n\t> autopushlist\n"
                            "\tif [ ! -d /dev/term ]\n"
                            "\tthen\n\t\tmkdir /dev/term\n\tfi\n"
                            "\t[ -f /etc/.vexa.nodes ] && {\n\t\twhile :\n\t\tdo\n"
                            "\t\t\tread devname devminor\n"
                            "\t\t\t[ -z \"$devname\" ] && break\n"
                            "\t\t\t[ ! -c /dev/term/$devname ] && {\n"
                            "\t\t\t\tmknod /dev/term/$devname c $devmajor $devminor\n\t\t\t}\n\n"
                            "\t\t\tread devname devminor\n"
                            "\t\t\t[ -z \"$devname\" ] && break\n"
                            "\t\t\t[ ! -c /dev/term/$devname ] && {\n"
                            "\t\t\t\tmknod /dev/term/$devname c $devmajor $devminor\n\t\t\t}\n\n"
                            "\t\t\tread devname devminor\n"
                            "\t\t\t[ -z \"$devname\" ] && break\n"
                            "\t\t\t[ ! -c /dev/$devname ] && {\n"
                            "\t\t\t\tmknod /dev/$devname c $devmajor $devminor\n\t\t\t}\n\n"
                            "\t\t\tread devname devminor\n"
                            "\t\t\t[ -z \"$devname\" ] && break\n"
                            "\t\t\t[ ! -c /dev/$devname ] && {\n"
                            "\t\t\t\tmknod /dev/$devname c $devmajor $devminor\n\t\t\t}\n\n"
                            "\t\tdone </etc/.vexa.nodes\n\t}\n\n"
                            "\techo \"$devmajor\t-1\t0\tldterm\" > autopushlist\n\n"
                            "\tif [ ! -d /etc/ap ]\n\tthen\n\t\tmkdir /etc/ap\n\tfi\n\n"
                            "\tmv -f autopushlist /etc/ap/vexapushlist\n\n"
                            "\trm -f /etc/.new_vexa\nfi\n"
                            "if [ -f /etc/ap/vexapushlist ]\nthen\n"
                            "\tautopush -f /etc/ap/vexapushlist 2>/dev/null\nfi\n";

TEST(BootScripts, RcInItsThreeForms)
{
    // Both mdevice forms get the head, a grep whose failure ends the script, and a set of the
    // matching line; the None form is the body alone.
    std::string head = "##\n# This file is necessary because idmknod\n"
                       "# only allows minor numbers <= 255.\n##\n\n";
    EXPECT_EQ(capture([](FILE *f) { write_rc(f, MdeviceForm::File); }),
        head + "grep vexa /etc/conf/cf.d/mdevice >/dev/null\n" + "\nif [ $? != 0 ]\nthen exit 1\nfi\n" +
            "\nset `grep vexa /etc/conf/cf.d/mdevice`\n\n" + RC_BODY);
    EXPECT_EQ(capture([](FILE *f) { write_rc(f, MdeviceForm::Directory); }),
        head + "grep vexa /etc/conf/mdevice.d/vexa >/dev/null\n" + "\nif [ $? != 0 ]\nthen exit 1\nfi\n" +
            "\nset `grep vexa /etc/conf/mdevice.d/vexa`\n\n" + RC_BODY);
    EXPECT_EQ(capture([](FILE *f) { write_rc(f, MdeviceForm::None); }), RC_BODY);
}

TEST(BootScripts, ShutdownScript)
{
    // A plain function converts to the std::function that capture takes.
    std::string out = capture(write_k20);
    std::string head = "##\n"
                       "# To let the Rc file know a new kernel has been built, we\n"
                       "# will update our own file.\n";
    std::string tail = "if [ -f /etc/.new_unix -o -f /etc/.copy_unix \\\n"
                       "\t-o -f /etc/conf/.unix_reconf -o -f /etc/conf/.unix_reconf \\\n"
                       "\t-o -f /etc/conf/.new_unix -o -f /etc/conf/.copy_unix ] \n"
                       "then\n\ttouch /etc/.new_vexa\nfi\nexit 0";
    ASSERT_GT(out.size(), head.size() + tail.size());
    EXPECT_EQ(out.substr(0, head.size()), head);
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    // Between them four comment lines and nothing else.
    std::string middle = out.substr(head.size(), out.size() - head.size() - tail.size());
    // Four newlines in the middle mean four lines between head and tail.
    EXPECT_EQ(std::count(middle.begin(), middle.end(), '\n'), 4) << middle;
    size_t pos = 0;
    // Each line of the middle must begin with '#'.
    while (pos < middle.size()) {
        EXPECT_EQ(middle[pos], '#') << middle;
        pos = middle.find('\n', pos) + 1;
    }
}

TEST(BootScripts, DownloadStubScriptAndPackage)
{
    std::string head = "# Startup nurv download program\nchown root /dev/vexadl\nchmod 600 /dev/vexadl\n";
    std::string tail = "echo \"Nurv VEXA software download started.\"";
    EXPECT_EQ(capture([](FILE *f) { write_stub_rc(f, false); }), head + "/etc/vexadl /dev/vexadl &\n" + tail);
    // The second form passes three firmware files to the download program.
    EXPECT_EQ(capture([](FILE *f) { write_stub_rc(f, true); }),
        head +
            "/etc/vexadl /dev/vexadl /etc/nurv/ncr/kzcon.bin /etc/nurv/ncr/kzfep.bin "
            "/etc/nurv/ncr/kzbios.bin &\n" +
            tail);
    EXPECT_EQ(capture(write_stub_master), "vex1\tocrwi\tifcH\t\tvex1\t0\t0\t1\t16\t-1\n");
    EXPECT_EQ(capture(write_stub_system), "vex1\tY\t1\t0\t0\t0\t0\t0\t0\t0\n");
}

TEST_F(BuildFiles, DimModuleSettingChoosesTheFirmware)
{
    load(KZ_AND_ZVM);
    // Before any setting, no board counts as having a DIM module.
    EXPECT_FALSE(any_dim_module());  // never in the file
    NODE *b = find_board(1);
    ASSERT_NE(b, nullptr);
    // "No" does not count; only the second board's "Yes" turns the answer true.
    set_text(&find_board(0)->b.dimmod, "No");
    EXPECT_FALSE(any_dim_module());
    set_text(&b->b.dimmod, "Yes");
    EXPECT_TRUE(any_dim_module());
}

// ---------------------------------------------------------- port setup form

TEST(PortForm, ValidationLinesAreCommentedOut)
{
    // Lines whose first word begins with "valid" are commented out: "valid2" and the indented
    // "validate" too, but not "invalid". The commented line loses its leading blanks and keeps at
    // most six words, so "validate" ends after x y z. The last line has no newline and keeps none.
    std::string in = "form=\"Quick Port Setup\"\n"
                     "valid a b c d e\n"
                     "name=port\n"
                     "  validate=`regex -v \"$F1\"` x y z w v u\n"
                     "valid2\n"
                     "invalid a b c d e\n"
                     "rows=1";
    std::string want = "form=\"Quick Port Setup\"\n"
                       "#valid a b c d e\n"
                       "name=port\n"
                       "#validate=`regex -v \"$F1\"` x y z\n"
                       "#valid2\n"
                       "invalid a b c d e\n"
                       "rows=1";
    FILE *fp = fmemopen(in.data(), in.size(), "r");
    ASSERT_NE(fp, nullptr);
    std::string out = capture([&](FILE *f) { rewrite_form_add(fp, f); });
    fclose(fp);
    EXPECT_EQ(out, want);
}

TEST(PortForm, LongLinesStayWhole)
{
    // A line longer than the 99-byte pieces whose continuation begins with
    // "valid" is copied, not cut and commented.
    std::string in = "help=" + std::string(94, 'h') + "valid a b c d e f\n";
    FILE *fp = fmemopen(in.data(), in.size(), "r");
    ASSERT_NE(fp, nullptr);
    std::string out = capture([&](FILE *f) { rewrite_form_add(fp, f); });
    fclose(fp);
    EXPECT_EQ(out, in);
}

// -------------------------------------------------------- screen multiplexer

TEST(Multiplexer, PackageFiles)
{
    // nscr_pd is (size * devices + 3) / 4: 100 * 32 / 4 = 800, and (6 * 3 + 3) / 4 = 5.
    EXPECT_EQ(capture([](FILE *f) { write_nscr_space(f, 100, 32); }),
        "/*\n * Reserve space for nscreen data structures.\n */\n"
        "unsigned\tint\tnscr_pd[800] = {0};\n"
        "unsigned\tint\tnscr_ndev = 32;\n");
    EXPECT_EQ(capture([](FILE *f) { write_nscr_space(f, 6, 3); }),
        "/*\n * Reserve space for nscreen data structures.\n */\n"
        "unsigned\tint\tnscr_pd[5] = {0};\n"
        "unsigned\tint\tnscr_ndev = 3;\n");
    // A table beyond what the kernel takes, or a negative count, is refused
    // with a message and nothing written; the largest that fits is written.
    const long long most = NSCR_TABLE_MAX;
    // most * 4 / 1000000 devices is the largest count whose table stays within most.
    EXPECT_FALSE(nscr_space_misfit(1000000, static_cast<int>(most * 4 / 1000000)));
    EXPECT_NE(capture([&](FILE *f) {
        write_nscr_space(f, 1000000, static_cast<int>(most * 4 / 1000000));
    }).find("nscr_pd[" + std::to_string((most * 4 / 1000000 * 1000000 + 3) / 4) + "]"),
        std::string::npos);
    // One device past the largest, a size whose product overflows, and a negative count: each is
    // refused with a message naming the count.
    for (auto [size, devices] :
        {std::pair{1000000, static_cast<int>(most * 4 / 1000000) + 1}, std::pair{0x7fffffff, 32}, std::pair{148, -1}}) {
        std::optional<std::string> why = nscr_space_misfit(size, devices);
        ASSERT_TRUE(why) << size << " " << devices;
        EXPECT_NE(why->find(std::to_string(devices) + " devices"), std::string::npos) << *why;
        EXPECT_EQ(capture([&](FILE *f) { write_nscr_space(f, size, devices); }), "");
    }
    EXPECT_EQ(capture([](FILE *f) { write_nscr_master(f, false, 64); }), "nscr\tI\ticfS\tnscr\t0\t0\t1\t64\t-1\n");
    EXPECT_EQ(capture([](FILE *f) { write_nscr_master(f, true, 64); }),
        "$version 2\n$interface ddi 6mp\n$entry init\nnscr\tnscr\tcS\t0\t0\t0\n");
    EXPECT_EQ(capture([](FILE *f) { write_nscr_system(f, false, 8); }), "nscr\tY\t8\t0\t0\t0\t0\t0\t0\t0\n");
    EXPECT_EQ(
        capture([](FILE *f) { write_nscr_system(f, true, 8); }), "$version 2\nnscr\tY\t8\t0\t0\t0\t0\t0\t0\t0\t-1\n");
    // One node per device, named nscr/N with minor N.
    EXPECT_EQ(capture([](FILE *f) { write_nscr_node(f, 3); }),
        "nscr\tnscr/0\tc\t0\nnscr\tnscr/1\tc\t1\nnscr\tnscr/2\tc\t2\n");
}

TEST(Multiplexer, SizingFile)
{
    struct {
        const char *text;
        int want;
    } cases[] = {
        {"PSDEVSZ=100\n", 100},
        {"PSDEVSZ 0x40\n", 64},
        {"PSDEVSZ=010\n", 8},
        {"# sizes\nPSDEVSZ=12\nOTHER=5\nPSDEVSZ=20", 20},
        {"XPSDEVSZ=12\n", 0},
        {"", 0},
        // a figure past any size stops at the cap instead of wrapping
        {"PSDEVSZ=1000000\n", 1000000},
        {"PSDEVSZ=1000001\n", 1000000},
        {"PSDEVSZ=4294967297\n", 1000000},
    };
    for (auto &c : cases) {
        std::string s = c.text;
        // An empty case passes length 1, so fmemopen never gets a zero size; the one byte read is
        // the string's terminating NUL.
        FILE *fp = fmemopen(s.data(), s.size() ? s.size() : 1, "r");
        ASSERT_NE(fp, nullptr);
        EXPECT_EQ(read_nscr_siz_stream(fp), c.want) << c.text;
        fclose(fp);
    }
}

}  // namespace
