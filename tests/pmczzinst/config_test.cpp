// The configuration list, its reader and writer: messages with their
// lines, defaulted board words, the written layout, the count change and
// the backup that alone may replace the file.
#include <filesystem>

#include "list_fixture.h"

namespace fs = std::filesystem;

namespace {

// One expected failure: name becomes the test's suffix, text is fed whole to the reader, and
// message and line must match what the collector receives.
struct ErrorCase {
    const char *name;
    const char *text;
    const char *message;
    int line;
};

// The newline that ends a word is counted before the message.
const ErrorCase error_cases[] = {
    {"no_config_begin", "hello world\n", "unexpected EOF", 2},
    {"no_config_end", "config_begin\nboard Nurv_8j\n", "unexpected EOF", 3},
    {"config_end_cut_by_eof", "config_begin\nboard Nurv_8j\nconfig_end", "unexpected EOF", 3},
    {"second_config_begin", "config_begin\nconfig_begin\n", "unexpected config_begin\n", 3},
    {"bad_io", "config_begin\nboard Nurv_8j\n\tio 0x200x\n", "bad number for IO port", 4},
    {"io_outside_board", "config_begin\nio 0x200\n", "IO port only vaild for boards", 2},
    {"io_at_eof", "config_begin\nboard Nurv_8j io ", "unexpected end of file", 2},
    {"bad_mem", "config_begin\nboard Nurv_8j memory 0xD0000K\n", "bad number for memory address", 3},
    {"mem_outside_board", "config_begin\nmajor 3 mem 0xd0000\n", "memory address only vaild for boards", 2},
    {"nports_outside_board", "config_begin\nnports 8\n", "nports only valid for concentrators or modules", 2},
    {"bad_nports", "config_begin\nboard Nurv_8j nports eight\n", "bad number for number of ports", 3},
    {"ttyname_at_eof", "config_begin\nttyname\n", "unexpeced end of file", 3},
    {"major_at_eof", "config_begin\nmajor ", "unexpected end of file", 2},
    {"bad_major", "config_begin\nmajor x\n", "bad number for major number", 3},
    {"bad_altpin", "config_begin\naltpin 1x\n", "bad number for altpin", 3},
    {"bad_boardsize", "config_begin\nboardsize 1x\n", "bad number for bssize", 3},
    {"bad_vpixsize", "config_begin\nvpixsize -\n", "bad number for vpixsize", 3},
    {"type_outside_board", "config_begin\nNurv_16j\n", "unexpected \"Nurv_16j\" string", 3},
    {"pci_8k_outside_board", "config_begin\nmajor 2\nNurv_8k(PCI)\n", "unexpected Nurv_8k string", 4},
    {"corvane_outside_board", "config_begin\nCorvane_Zp_8\n", "unexpected Corvane_Zp_8) string", 3},
    {"wavelet_mc_outside_board", "config_begin\nNurv_Wavelet_Plus(MC)_16\n",
        "unexpected Nurv Wavelet Plus(MC) 16 string", 3},
    // A value naming a board makes the next word a type, which outside a
    // board is misplaced (and the value record is left alone).
    {"value_naming_a_board", "config_begin\nttyname keyboard\nxyz\n", "unexpected Nurv_8v(8K) string", 4},
    {"value_naming_a_board_mc", "config_begin\nprname board\nfoo_MC\n", "unexpected Nurv_8v(8K,MC,RS232) string", 4},
};

// The parameterised fixture combines the list setup in ListTest with one ErrorCase per instance.
class ReaderErrors : public ListTest, public ::testing::WithParamInterface<ErrorCase> { };

TEST_P(ReaderErrors, OneMessageWithItsLine)
{
    const ErrorCase &c = GetParam();
    PmParseError e;
    // A failed read returns -1 and leaves the first message and its line in e.
    EXPECT_EQ(read_text(c.text, &e), -1);
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(e.line, c.line);
}

// The generator names each instance after its case, so every name in the table must be unique and
// a valid test identifier.
INSTANTIATE_TEST_SUITE_P(Cases, ReaderErrors, ::testing::ValuesIn(error_cases),
    [](const ::testing::TestParamInfo<ErrorCase> &i) { return std::string(i.param.name); });

// Each numeric keyword at the ends of what its field holds and one past.
struct RangeCase {
    const char *name;
    const char *statement;  // on line 3, inside a board
    const char *message;    // nullptr: reads
};

// Expected text limits: io "0x300" (five characters) reads but "0x0300" (six) is too long.
// "0x10300", whose low twelve bits equal 0x300, is still refused rather than truncated. mem allows
// eight characters ("0xFFFFFF") but not nine.
const RangeCase range_cases[] = {
    {"io_lowest", "io 0", nullptr},
    {"io_highest", "io 0xFFF", nullptr},
    {"io_one_past", "io 0x1000", "IO port out of range"},
    {"io_negative", "io -0x200", "IO port out of range"},
    {"io_wraps_to_a_port", "io 0x10300", "IO port out of range"},
    {"io_five_characters", "io 0x300", nullptr},
    {"io_six_characters", "io 0x0300", "IO port too long"},
    {"mem_lowest", "mem 0", nullptr},
    {"mem_highest_that_fits", "mem 0xFFFFFF", nullptr},
    {"mem_nine_characters", "mem 0x00D0000", "memory address too long"},
    {"mem_one_past_32_bits", "mem 0x100000000", "memory address out of range"},
    {"nports_lowest", "nports 0", nullptr},
    {"nports_highest", "nports 255", nullptr},
    {"nports_one_past", "nports 256", "number of ports out of range"},
    {"nports_negative", "nports -8", "number of ports out of range"},
    {"major_highest", "major 2147483647", nullptr},
    {"major_one_past", "major 2147483648", "major number out of range"},
    {"altpin_negative", "altpin -1", "altpin out of range"},
    {"ttysize_one_past", "ttysize 0x80000000", "ttysize out of range"},
    {"chsize_one_past", "chsize 2147483648", "chsize out of range"},
    {"boardsize_one_past", "boardsize 2147483648", "bssize out of range"},
    {"schedsize_negative", "schedsize -1", "schedsize out of range"},
    {"f2200size_one_past", "f2200size 2147483648", "f2200size out of range"},
    {"vpixsize_one_past", "vpixsize 99999999999999999999999", "vpixsize out of range"},
};

// One instance per RangeCase, built on the same list fixture as ReaderErrors.
class ReaderRanges : public ListTest, public ::testing::WithParamInterface<RangeCase> { };

TEST_P(ReaderRanges, OutOfRangeIsAnErrorWithItsLine)
{
    const RangeCase &c = GetParam();
    PmParseError e;
    std::string text = std::string("config_begin\nboard Nurv_8j\n") + c.statement + "\nconfig_end\n";
    // A null message means the value is in range: the read must succeed, and any message that does
    // appear is printed to explain the failure.
    if (!c.message) {
        EXPECT_EQ(read_text(text, &e), 0) << c.statement << ": " << e.message;
        return;
    }
    EXPECT_EQ(read_text(text, &e), -1) << c.statement;
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(e.line, 4);  // the value's newline is counted
}

// A refused address leaves the board's text as it was.
TEST_F(ListTest, RefusedAddressKeepsTheEarlierText)
{
    PmParseError e;
    // The first board line sets io and mem texts. On the next line the six-character io is
    // refused, so the read stops before its mem value is looked at.
    EXPECT_EQ(read_text("config_begin\nboard Nurv_8j io 0x200 mem 0x0D0000\nio 0x0300 mem 0x00D0000\n", &e), -1);
    EXPECT_EQ(e.message, "IO port too long");
    ASSERT_NE(pm_board(0), nullptr);
    // The refused io leaves the stored texts unchanged, which the next two checks confirm.
    EXPECT_STREQ(pm_board(0)->io_text, "0x200");
    EXPECT_STREQ(pm_board(0)->mem_text, "0x0D0000");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderRanges, ::testing::ValuesIn(range_cases),
    [](const ::testing::TestParamInfo<RangeCase> &i) { return std::string(i.param.name); });

TEST_F(ListTest, MessagesGoToStandardErrorWithoutACollector)
{
    // With no PmParseError to collect into, pm_read_config prints "parse, line N: " and the
    // message to standard error instead.
    FILE *fp = open_text("config_begin\nio 1\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(pm_read_config(fp), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "parse, line 2: IO port only vaild for boards\n");
    fclose(fp);
}

TEST_F(ListTest, RecordsInFileOrder)
{
    // Words before config_begin are ignored, "memory" sets the same field as "mem", "0X" is
    // accepted in upper case, major 0x2a is read as hex and vpixsize 010 as octal.
    ASSERT_EQ(read_text("words before are skipped config_begin\n"
                        "board Nurv_8j io 0x200 memory 0x0D0000 ports nports 8\n"
                        "board Nurv_2v(8K,RS232) io 0X1a0 mem 0x0C2000 nports 2\n"
                        "ttyname ttyI cuname cuI prname pri major 0x2a altpin 1 vpixsize 010\n"
                        "config_end\n"),
        0);
    EXPECT_EQ(pm_count_boards(), 2);
    PmRecord *b = pm_board(0);
    EXPECT_STREQ(pm_word(b->type), "Nurv_8j");
    EXPECT_EQ(b->io, 0x200);
    EXPECT_STREQ(b->io_text, "0x200");
    // The number is stored as parsed (0xD0000) while mem_text keeps the spelling from the file.
    EXPECT_EQ(b->mem, 0xD0000u);
    EXPECT_STREQ(b->mem_text, "0x0D0000");
    EXPECT_EQ(b->ports, 8);
    EXPECT_TRUE(b->type_given && b->io_given && b->mem_given && b->ports_given);
    EXPECT_EQ(pm_board(1)->io, 0x1a0);
    EXPECT_STREQ(pm_ttyname(), "ttyI");
    EXPECT_STREQ(pm_prname(), "pri");
    // 0x2a is 42.
    EXPECT_EQ(pm_first_value(PM_MAJOR)->value, 42);
    EXPECT_EQ(pm_altpin(), 1);
    // The leading zero makes 010 octal, so the value is 8.
    EXPECT_EQ(pm_first_value(PM_VPIXSIZE)->value, 8);
    // The argument limits how many boards are summed: both boards give 8 + 2 = 10, the first alone
    // gives 8.
    EXPECT_EQ(pm_total_ports(2), 10);
    EXPECT_EQ(pm_total_ports(1), 8);
}

// A board word that names no known type becomes a default type. A word ending in _MC picks the MC
// default.
TEST_F(ListTest, UnknownBoardWordsTakeADefaultType)
{
    struct {
        const char *text;
        const char *type;
        int boards;
    } cases[] = {
        {"config_begin board Nurv_9x config_end\n", "Nurv_8v(8K,RS232/RS422)", 1},
        {"config_begin board foo_MC config_end\n", "Nurv_8v(8K,MC,RS232)", 1},
        // A keyword after "board" is its type word too: no ttyname record.
        {"config_begin board ttyname tty config_end\n", "Nurv_8v(8K,RS232/RS422)", 1},
    };
    for (const auto &c : cases) {
        // Reading appends to the list, so each case starts from an empty one.
        pm_free_list();
        ASSERT_EQ(read_text(c.text), 0) << c.text;
        ASSERT_EQ(pm_count_boards(), c.boards);
        EXPECT_STREQ(pm_word(pm_board(0)->type), c.type) << c.text;
        EXPECT_TRUE(pm_board(0)->type_given);
        // Even when the word after "board" is "ttyname", it is taken as the type, so no ttyname
        // record exists.
        EXPECT_EQ(pm_ttyname(), nullptr);
    }
    // A value read after "boardsize" is no board word.
    pm_free_list();
    // The value after boardsize does not open a board, so the following type word is misplaced and
    // the read fails.
    ASSERT_EQ(read_text("config_begin boardsize 64 Nurv_8j\n"), -1);
}

// A second read adds to the boards already in the list rather than replacing them.
TEST_F(ListTest, ReadingAppendsToTheList)
{
    ASSERT_EQ(read_text("config_begin board Nurv_8j config_end\n"), 0);
    ASSERT_EQ(read_text("config_begin board Nurv_16j config_end\n"), 0);
    EXPECT_EQ(pm_count_boards(), 2);
    EXPECT_STREQ(pm_word(pm_board(1)->type), "Nurv_16j");
}

TEST_F(ListTest, WrittenLayout)
{
    // Inputs chosen to show how io and mem are written: 07777 is octal for 0xFFF, and mem "000" is
    // kept as text.
    ASSERT_EQ(read_text("config_begin\n"
                        "board Nurv_8j io 0x200 mem 0x0D0000 nports 8\n"
                        "board Nurv_8j_(MC) io 0x0 mem 0x00\n"
                        "board Nurv_8k io 07777 mem 000\n"
                        "ttyname tty altpin 0 chsize 0x10 config_end\n"),
        0);
    // Each board is written as "board\t<type>" with tab-indented fields. io is written from its
    // number in 0x hex, mem from its text, and chsize 0x10 in decimal as 16.
    EXPECT_EQ(write_text(),
        "config_begin\n"
        "board\tNurv_8j\n"
        "\tio 0x200\n"
        "\tmem 0x0D0000\n"
        "\tnports 8\n"
        "board\tNurv_8j_(MC)\n"
        "\tio 0x0\n"
        "\tmem 0x00\n"
        "board\tNurv_8k\n"
        "\tio 0xFFF\n"  // the number, whatever base it was read in
        "\tmem 000\n"   // the text as read
        "ttyname tty\n"
        "altpin 0\n"
        "chsize 16\n"
        "config_end\n");
    // Only as many boards as the counter says; every value record.
    EXPECT_EQ(write_text(1),
        "config_begin\nboard\tNurv_8j\n\tio 0x200\n\tmem 0x0D0000\n\tnports 8\nttyname tty\naltpin 0\nchsize 16\n"
        "config_end\n");
    // Upper-case figures for the port.
    pm_free_list();
    ASSERT_EQ(read_text("config_begin board Nurv_Wavelet_8 io 0x1a0 config_end\n"), 0);
    EXPECT_EQ(write_text(), "config_begin\nboard\tNurv_Wavelet_8\n\tio 0x1A0\nconfig_end\n");
}

TEST_F(ListTest, PrefixAndSuffixFrameEveryLine)
{
    ASSERT_EQ(read_text("config_begin board Nurv_8j nports 8 config_end\n"), 0);
    // Each line is framed by prefix and suffix, with padding so the suffix ends a fixed-width
    // line.
    std::string out = write_text(-1, " *", "*");
    std::istringstream in(out);
    std::string l;
    std::getline(in, l);
    EXPECT_EQ(l, " * config_begin" + std::string(72 - 15 - 1, ' ') + "*");
    std::getline(in, l);
    // The tab after "board" is kept inside the frame.
    EXPECT_EQ(l.substr(0, 10), " * board\tN");
    EXPECT_EQ(l.back(), '*');
}

// For each sample, writing, reading back and writing again must give the same text. The first
// written text is the reference, not the sample file itself.
TEST_F(ListTest, SamplesSurviveAWriteAndARead)
{
    for (const char *name : {"pczzconf", "mczzconf", "pczkconf", "wavxconf", "corvconf"}) {
        pm_free_list();
        std::string text = file_text(std::string(SAMPLES_DIR) + "/" + name);
        ASSERT_FALSE(text.empty()) << name;
        PmParseError e;
        ASSERT_EQ(read_text(text, &e), 0) << name << ": " << e.message;
        EXPECT_GT(pm_count_boards(), 0);
        // The text from the first write is the reference for the round trip.
        std::string first = write_text();
        pm_free_list();
        ASSERT_EQ(read_text(first), 0) << name;
        EXPECT_EQ(write_text(), first) << name;
    }
}

TEST_F(ListTest, CountChangeAddsBeforeTheSettingsAndRemovesTheLast)
{
    ASSERT_EQ(read_text("config_begin board Nurv_8j io 0x320 mem 0x0D0000 nports 8 ttyname tty altpin 0 "
                        "config_end\n"),
        0);
    const PmFamily &pczz = pm_family(PmFamilyKey::Pczz);
    // Two new boards take the default type, mem 0x0D0000 and nports 8. Their ports are 0x300 and
    // then 0x220, and they are inserted after the last board and before ttyname.
    EXPECT_EQ(addnode(pczz, 2, false), 2);
    EXPECT_EQ(write_text(),
        "config_begin\n"
        "board\tNurv_8j\n\tio 0x320\n\tmem 0x0D0000\n\tnports 8\n"
        "board\tNurv_8v(8K,RS232/RS422)\n\tio 0x300\n\tmem 0x0D0000\n\tnports 8\n"
        "board\tNurv_8v(8K,RS232/RS422)\n\tio 0x220\n\tmem 0x0D0000\n\tnports 8\n"
        "ttyname tty\naltpin 0\nconfig_end\n");
    // Passing true makes the new board the MicroChannel type, with mem text "0x00".
    EXPECT_EQ(addnode(pczz, 1, true), 1);
    EXPECT_STREQ(pm_word(pm_board(3)->type), "Nurv_8j_(MC)");
    EXPECT_STREQ(pm_board(3)->mem_text, "0x00");
    // Removing the last three boards leaves the first one, and the value records such as ttyname
    // stay.
    pm_remove_last_boards(3);
    EXPECT_EQ(pm_count_boards(), 1);
    EXPECT_STREQ(pm_ttyname(), "tty");
    // Without a ttyname record no board is added.
    pm_free_list();
    ASSERT_EQ(read_text("config_begin board Nurv_8k altpin 0 config_end\n"), 0);
    // Without a ttyname record addnode adds nothing and returns 0.
    EXPECT_EQ(addnode(pm_family(PmFamilyKey::Pczk), 1, false), 0);
    EXPECT_EQ(pm_count_boards(), 1);
}

// Each test gets its own directory named after the test, with a conf file holding "old\n" and a
// list of one board, whose written form is the string in written.
class BackupTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        dir = fs::path(TEST_TMP_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        conf = (dir / "pczzconf").string();
        std::ofstream(conf) << "old\n";
        ASSERT_EQ(read_text("config_begin board Nurv_8j io 0x200 config_end\n"), 0);
    }
    fs::path dir;
    std::string conf;
    const std::string written = "config_begin\nboard\tNurv_8j\n\tio 0x200\nconfig_end\n";
};

TEST_F(BackupTest, TheBackupIsPublishedWhole)
{
    // Writing the backup creates conf.bak with the list's text and leaves conf itself unchanged.
    ASSERT_TRUE(pm_write_backup(conf.c_str(), 1));
    EXPECT_EQ(file_text(conf + ".bak"), written);
    EXPECT_EQ(file_text(conf), "old\n");
    // Publishing copies the backup over conf.
    ASSERT_TRUE(pm_publish_backup(conf.c_str()));
    EXPECT_EQ(file_text(conf), written);
}

TEST_F(BackupTest, AFailedWriteReplacesNothing)
{
    // An older backup that the failed write must leave in place.
    std::ofstream(conf + ".bak") << "older backup\n";
    // The new file beside the backup cannot be made.
    fs::create_directory(conf + ".bak.new");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(pm_write_backup(conf.c_str(), 1));
    // The failure message names the backup path.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("pczzconf.bak"), std::string::npos);
    EXPECT_EQ(file_text(conf + ".bak"), "older backup\n");
    EXPECT_EQ(file_text(conf), "old\n");

    // Nor does a failed copy over the file.
    fs::remove(conf + ".bak.new");
    ASSERT_TRUE(pm_write_backup(conf.c_str(), 1));
    // A directory at conf's ".new" path makes publishing fail, and conf keeps "old\n".
    fs::create_directory(conf + ".new");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(pm_publish_backup(conf.c_str()));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(file_text(conf), "old\n");
}

}  // namespace
