// Reading configuration files: every message with its line, and the edge
// cases of words, numbers and record order.
#include "config_test_util.h"

namespace {

// One malformed input: name becomes the test's suffix, text is the whole file given to
// read_config, and message and line describe the single parse message expected.
struct ErrorCase {
    const char *name;
    const char *text;
    const char *message;
    // This is the reader's row count when it reports the error, so an error on a word that ends
    // row 2 shows as 3.
    int line;
};

// The newline that ends a word is already counted when the message comes.
const ErrorCase error_cases[] = {
    {"no_config_begin", "hello world\n", "unexpected EOF", 2},
    {"eof_in_block", "config_begin\nboard Nurv_K/Z_(MC)\n", "unexpected EOF", 3},
    {"config_end_without_newline", "config_begin\nboard Nurv_K/Z_(MC)\nconfig_end", "unexpected EOF", 3},
    {"second_config_begin", "config_begin\nconfig_begin\n", "unexpected config_begin\n", 3},
    {"board_without_type", "config_begin\nboard\nline\n", "board type not specified", 4},
    {"board_word_unknown", "config_begin\nboard mystery\n", "board type not specified", 3},
    {"isa_without_io", "config_begin\nboard Nurv_K/Z_(ISA)\nmem 0xd0000\nline\n", "io port not specified", 5},
    {"isa_without_io_or_mem", "config_begin\nboard Nurv_Gridlet_(ISA)\nline\n", "io port not specified", 4},
    {"isa_without_mem", "config_begin\nboard Nurv_K/Z_(ISA) io 0x200\nline speed 3\n", "memory address not specified",
        3},
    {"eisa_without_mem", "config_begin\nboard Nurv_VEX/Z_(EISA)\nline\n", "memory address not specified", 4},
    {"zvm_eisa_without_mem", "config_begin\nboard Nurv_Zvm_(EISA)\nmodule\n", "memory address not specified", 4},
    {"line_without_speed", "config_begin\nboard Nurv_K/Z_(MC)\nline\nconc\n", "line speed not specified", 5},
    {"conc_without_type", "config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc\nconc\n",
        "concentrator type not specified", 6},
    {"conc_without_speed", "config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc kz\nconc\n",
        "concentrator line speed not specified", 6},
    {"conc_without_nports", "config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc kz speed 3\nconc\n",
        "number of ports on concentrator not specified", 6},
    {"conc_without_id", "config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc kz speed 3 nports 16\nline\n",
        "concentrator id letter not specified", 6},
    {"module_without_type", "config_begin\nboard Nurv_Zvm_(MC)\nmodule\nmodule\n", "EBI module type not specified", 5},
    {"module_without_nports", "config_begin\nboard Nurv_Zvm_(MC)\nmodule ports\nmodule\n",
        "number of ports on EBI module not specified", 5},
    {"module_without_id", "config_begin\nboard Nurv_Zvm_(MC)\nmodule ports nports 8\nboard\n",
        "EBI module id letter not specified", 5},
    {"setting_checks_tail_too", "config_begin\nboard Nurv_Zvm_(MC)\nmodule ports nports 8\nttyname tty\n",
        "EBI module id letter not specified", 4},
    {"line_before_board", "config_begin\nline\n", "must specify board before line info", 3},
    {"line_before_board_same_row", "config_begin\nline x\n", "must specify board before line info", 2},
    {"line_on_zvm", "config_begin\nboard Nurv_Zvm_(PCI)\nline\n", "line not vaild for PC/vm", 4},
    {"conc_without_line", "config_begin\nboard Nurv_K/Z_(MC)\nconc\n", "must specify line info before concentrator", 4},
    {"conc_after_new_board", "config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nboard Nurv_K/Z_(MC)\nconc\n",
        "must specify line info before concentrator", 6},
    {"module_without_board", "config_begin\nmodule\n", "must specify board info before EBI modules", 3},
    {"module_after_line", "config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nmodule\n",
        "must specify concentrator info before EBI module", 5},
    {"module_after_second_line",
        "config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc kz speed 3 nports 8 id a\nline speed 3\nmodule\n",
        "must specify concentrator info before EBI module", 7},
    {"ttyname_at_eof", "config_begin\nttyname\n", "unexpeced end of file", 3},
    {"cuname_at_eof", "config_begin\ncuname ", "unexpeced end of file", 2},
    {"major_at_eof", "config_begin\nmajor\n", "unexpected end of file", 3},
    {"bad_major", "config_begin\nmajor x\n", "bad number for major number", 3},
    {"bad_altpin", "config_begin\naltpin 1x\n", "bad number for altpin", 3},
    {"bad_ttysize", "config_begin\nttysize 0x\n", "bad number for ttysize", 3},
    {"bad_chsize", "config_begin\nchsize 09\n", "bad number for chsize", 3},
    {"bad_boardsize", "config_begin\nboardsize -\n", "bad number for bssize", 3},
    {"bad_schedsize", "config_begin\nschedsize 1.5\n", "bad number for schedsize", 3},
    {"bad_f2200size", "config_begin\nf2200size ten\n", "bad number for f2200size", 3},
    {"bad_vpixsize", "config_begin\nvpixsize 0x1g\n", "bad number for vpixsize", 3},
    {"io_without_board", "config_begin\nio 0x200\n", "IO port only vaild for boards", 2},
    {"io_bad_number", "config_begin\nboard Nurv_K/Z_(ISA)\nio 0x3g0\n", "bad number for IO port", 4},
    {"io_at_eof", "config_begin\nboard Nurv_K/Z_(ISA)\nio\n", "unexpected end of file", 4},
    {"mem_on_line", "config_begin\nboard Nurv_K/Z_(MC)\nline\nmemory 0xd0000\n", "memory address only vaild for boards",
        4},
    {"mem_bad_number", "config_begin\nboard Nurv_K/Z_(EISA)\nmem d0000\n", "bad number for memory address", 4},
    {"method_on_line", "config_begin\nboard Nurv_K/Z_(MC)\nline\nmethod Custom\n",
        "install method only vaild for boards", 4},
    {"method_at_eof", "config_begin\nboard Nurv_K/Z_(MC)\nmethod\n", "unexpected end of file", 4},
    {"status_on_line", "config_begin\nboard Nurv_K/Z_(MC)\nline\nstatus Yes\n", "config status only vaild for boards",
        4},
    {"nports_on_line", "config_begin\nboard Nurv_K/Z_(MC)\nline\nnports 8\n",
        "nports only valid for concentrators or modules", 4},
    {"nports_bad_number", "config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc nports 16x\n",
        "bad number for number of ports", 5},
    {"speed_on_board", "config_begin\nboard Nurv_K/Z_(MC)\nspeed 3\n", "speed valid only for lines or concentrators.",
        3},
    {"speed_bad_number", "config_begin\nboard Nurv_K/Z_(MC)\nline speed fast\n", "bad number for line speed", 4},
    {"id_upper_case", "config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc kz\nid A\n",
        "id should be one letter, a - z", 6},
    {"id_two_letters", "config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc kz\nid ab\n",
        "id should be one letter, a - z", 6},
    {"id_letter_checked_first", "config_begin\nboard Nurv_K/Z_(MC)\nid 7\n", "id should be one letter, a - z", 4},
    {"id_on_board", "config_begin\nboard Nurv_K/Z_(MC)\nid c\n", "id only valid for concentrators or modules", 4},
    {"id_at_eof", "config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc\nid ", "unexpected end of file", 5},
    {"kz_on_line", "config_begin\nboard Nurv_K/Z_(MC)\nline\nkz\n", "kz only valid for concentrators", 5},
    {"vex_on_line", "config_begin\nboard Nurv_K/Z_(MC)\nline\nvex\n", "kz only valid for concentrators", 5},
    {"ports_on_conc", "config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc\nports\n",
        "ports only valid for EBI modules", 6},
    {"modem_on_conc", "config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc\nmodem\n",
        "modem only valid for modem modules", 6},
    {"board_type_on_line", "config_begin\nboard Nurv_K/Z_(MC)\nline\nNurv_K/Z_(ISA)\n",
        "unexpected Nurv_K/Z_(ISA) string", 5},
    {"board_type_first", "config_begin Nurv_Zvm_(PCI) ", "unexpected PCI/Zvm string", 1},
};

// Each case gets the ConfigTest fixture: the tree is freed, messages are captured and the bus test
// reports no MC bus, so every case starts from an empty tree.
class ReaderErrors : public ConfigTest, public ::testing::WithParamInterface<ErrorCase> { };

// A failed read must return -1 and leave exactly one message; a second message would mean the
// reader kept going after its first error.
TEST_P(ReaderErrors, OneMessageWithItsLine)
{
    const ErrorCase &c = GetParam();
    EXPECT_EQ(read_text(c.text), -1);
    // This is ASSERT rather than EXPECT, so messages()[0] is never read from an empty vector.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, c.message);
    EXPECT_EQ(messages()[0].line, c.line);
}

// Instances are named after ErrorCase::name, so each name must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReaderErrors, ::testing::ValuesIn(error_cases),
    [](const auto &info) { return std::string(info.param.name); });

// Every board type keyword outside a board has its own message.
TEST_F(ConfigTest, MisplacedBoardTypeMessages)
{
    // Each board type keyword is paired with the message it gives outside a board. The texts are
    // set per type in the reader as they stand and are not built from the keyword, so each one is
    // listed in full.
    const std::pair<const char *, const char *> table[] = {
        {"Nurv_K/Z_(ISA)", "unexpected Nurv_K/Z_(ISA) string"},
        {"Nurv_K/Z_(EISA)", "unexpected Nurv_K/Z_(EISA) string"},
        {"Nurv_K/Z_(MC)", "unexpected Nurv_K/Z_(MC) string"},
        {"Nurv_VEX/Z_(ISA)", "unexpected \"Nurv_VEX/Z_(ISA)\" string"},
        {"Nurv_VEX/Z_(EISA)", "unexpected VEX/Z_EISA string"},
        {"Nurv_VEX/Z_(MC)", "unexpected VEX/Z_MC string"},
        {"Nurv_Zvm_(ISA)", "unexpected PC/Zvm string"},
        {"Nurv_Zvm_(EISA)", "unexpected EISA/Zvm string"},
        {"Nurv_Zvm_(MC)", "unexpected MC/Zvm string"},
        {"Nurv_VEX/Z_(PCI)", "unexpected \"Nurv_VEX/Z_(PCI)\" string"},
        {"Nurv_Zvm_(PCI)", "unexpected PCI/Zvm string"},
        {"Nurv_Gridlet_(ISA)", "unexpected Nurv_Gridlet(ISA) string"},
        {"Nurv_Gridlet_(EISA)", "unexpected Nurv_Gridlet(EISA) string"},
        {"Nurv_Gridlet_(MC)", "unexpected Nurv_Gridlet(MC) string"},
        {"Nurv_4k", "unexpected Nurv_4k string"},
        {"Nurv_8k", "unexpected Nurv_8k string"},
        {"Nurv_4k(PCI)", "unexpected Nurv_4k(PCI) string"},
        {"Nurv_8k(PCI)", "unexpected Nurv_8k(PCI) string"},
        {"Nurv_Wavelet_4", "unexpected Nurv Wavelet_4 string"},
        {"Nurv_Wavelet_8", "unexpected Nurv Wavelet_8 string"},
        {"Nurv_Wavelet_Plus_8(16K)", "unexpected Nurv Wavelet_Plus_8(16K) string"},
        {"Nurv_Wavelet_Plus_8(32K)", "unexpected Nurv Wavelet_Plus_8(32K) string"},
        {"Nurv_Wavelet_Plus_8(64K)", "unexpected Nurv Wavelet_Plus_8(64K) string"},
        {"Nurv_Wavelet_Plus_16(16K)", "unexpected Nurv Wavelet_Plus_16(16K) string"},
        {"Nurv_Wavelet_Plus_16(32K)", "unexpected Nurv Wavelet_Plus_16(32K) string"},
        {"Nurv_Wavelet_Plus_16(64K)", "unexpected Nurv Wavelet_Plus_16(64K) string"},
        {"Nurv_Wavelet_Plus_24(16K)", "unexpected Nurv Wavelet_Plus_24(16K) string"},
        {"Nurv_Wavelet_Plus_24(32K)", "unexpected Nurv Wavelet_Plus_24(32K) string"},
        {"Nurv_Wavelet_Plus_24(64K)", "unexpected Nurv Wavelet_Plus_24(64K) string"},
        {"Nurv_Wavelet_Plus_32(16K)", "unexpected Nurv Wavelet_Plus_32(16K) string"},
        {"Nurv_Wavelet_Plus_32(32K)", "unexpected Nurv Wavelet_Plus_32(32K) string"},
        {"Nurv_Wavelet_Plus_32(64K)", "unexpected Nurv Wavelet_Plus_32(64K) string"},
        {"Nurv_Wavelet_Plus(MC)_8", "unexpected Nurv Wavelet Plus(MC)_8 string"},
        {"Nurv_Wavelet_Plus(MC)_16", "unexpected Nurv Wavelet Plus(MC) 16 string"},
        {"Nurv_Wavelet_Plus(MC)_24", "unexpected Nurv Wavelet Plus(MC) 24 string"},
        {"Nurv_Wavelet_Plus(MC)_32", "unexpected Nurv Wavelet Plus(MC) 32 string"},
        {"Corvane_8_(ISA,256K)", "unexpected Corvane_8_(ISA,256K) string"},
        {"Corvane_8_(ISA,16K)", "unexpected Corvane_8_(ISA,16K) string"},
        {"Corvane_16_(ISA,16K)", "unexpected Corvane_16_(ISA,16K) string"},
        {"Corvane_16_(ISA,256K)", "unexpected Corvane_16_(ISA,256K) string"},
        {"Corvane_8_(EISA)", "unexpected Corvane_8_(EISA) string"},
        {"Corvane_16_(EISA)", "unexpected Corvane_16_(EISA) string"},
        {"Corvane_Zp_8", "unexpected Corvane_Zp_8) string"},
        {"Corvane_Zp_16", "unexpected Corvane_Zp_16 string"},
        {"Corvane_8_(MC,16K)", "unexpected Corvane_8_(MC,16K) string"},
        {"Corvane_16_(MC,16K)", "unexpected Corvane_16_(MC,16K) string"},
        {"Corvane_8_(MC,256K)", "unexpected Corvane_8_(MC,256K) string"},
        {"Corvane_16_(MC,256K)", "unexpected Corvane_16_(MC,256K) string"},
    };
    // Each word is tried twice from a freed tree: after a line, where it is out of place, and
    // straight after board, where it sets the type.
    for (const auto &[word, message] : table) {
        free_tree();
        messages().clear();
        std::string text = std::string("config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\n") + word + "\n";
        EXPECT_EQ(read_text(text), -1) << word;
        ASSERT_EQ(messages().size(), 1u) << word;
        EXPECT_EQ(messages()[0].text, message);
        EXPECT_EQ(messages()[0].line, 5) << word;
        // And inside a board the same word sets the type.
        free_tree();
        messages().clear();
        // config_end is needed here; without it the read would end in "unexpected EOF".
        EXPECT_EQ(read_text(std::string("config_begin\nboard ") + word + "\nconfig_end\n"), 0) << word;
        ASSERT_NE(find_board(0), nullptr);
        // brdtype is compared through int8_t; the codes used here go up to 117, which still fits.
        EXPECT_EQ(find_board(0)->b.brdtype, (int8_t)keyword_code(word));
        EXPECT_TRUE(find_board(0)->b.has_type);
    }
}

// keyword_code and keyword_name map both ways. A word that is not a keyword gives 0, the lookup is
// case sensitive ("Board" is not board), and the long forms concentrator and memory give the same
// codes as conc and mem.
TEST_F(ConfigTest, KeywordTableLookups)
{
    EXPECT_EQ(keyword_name(T_CONC), std::string("conc"));
    EXPECT_EQ(keyword_name(T_MEM), std::string("mem"));
    // No keyword has code 3, so the fallback "unknown" comes back.
    EXPECT_EQ(keyword_name(3), std::string("unknown"));
    EXPECT_EQ(keyword_name(ZVM_PCI), std::string("Nurv_Zvm_(PCI)"));
    // 58 falls inside the Wavx range 45..62.
    EXPECT_EQ(keyword_name(58), std::string("Nurv_Wavelet_Plus_32(64K)"));
    EXPECT_EQ(keyword_code("concentrator"), T_CONC);
    EXPECT_EQ(keyword_code("memory"), T_MEM);
    EXPECT_EQ(keyword_code("Board"), 0);
    EXPECT_EQ(keyword_code("Corvane_16_(MC,256K)"), 117);
    EXPECT_EQ(setting_keyword(BOARDSIZE_NODE), std::string("boardsize"));
    // setting_keyword only names setting nodes; a board node falls back to "unknown".
    EXPECT_EQ(setting_keyword(BOARD_NODE), std::string("unknown"));
}

// The whole file is on one row: words are split on any white space, so record boundaries do not
// depend on newlines.
TEST_F(ConfigTest, ConcentratorBoardFromTheExample)
{
    ASSERT_EQ(
        read_text("config_begin board Nurv_K/Z_(MC) line speed 3 conc kz speed 3 nports 16 id c config_end\n"), 0);
    EXPECT_TRUE(messages().empty());
    NODE *b = find_board(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->b.brdtype, KZ_MC);
    EXPECT_EQ(b->b.nconc[0], 1);
    EXPECT_EQ(b->b.nconc[1], 0);
    // No status word was given, so the board keeps the default "No".
    EXPECT_STREQ(b->b.status, "No");
    // board_line and line_conc take zero-based indexes.
    NODE *c = line_conc(board_line(b, 0), 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->c.conctype, T_KZ);
    EXPECT_EQ(c->c.speed, 3);
    EXPECT_EQ(c->c.nports, 16);
    EXPECT_EQ(c->c.id, 'c');
}

// Numbers follow C prefixes: a leading 0 means octal, 0x or 0X means hex, anything else is
// decimal, and a plus sign is allowed.
TEST_F(ConfigTest, NumbersWithBase)
{
    ASSERT_EQ(read_text("config_begin\n"
                        "board Nurv_K/Z_(ISA) io 01000 mem 0xd0000\n"
                        "board Nurv_K/Z_(ISA) io 0XFFFF mem 037\n"
                        "board Nurv_8k nports +0x7f\n"
                        "major 0x10 altpin 010 chsize 0 ttysize +7\n"
                        "config_end\n"),
        0);
    // 01000 in octal is 8^3 = 512; the text as written is kept in iostr so it can be written back
    // unchanged.
    EXPECT_EQ(find_board(0)->b.ioport, 512);
    EXPECT_STREQ(find_board(0)->b.iostr, "01000");
    EXPECT_EQ(find_board(0)->b.memaddr, 0xd0000u);
    EXPECT_STREQ(find_board(0)->b.memstr, "0xd0000");
    // 0XFFFF is 65535; comparing through uint16_t makes the check hold whatever the sign of
    // ioport's type.
    EXPECT_EQ(static_cast<uint16_t>(find_board(1)->b.ioport), 0xffff);
    // 037 in octal is 3*8 + 7 = 31.
    EXPECT_EQ(find_board(1)->b.memaddr, 31u);
    // +0x7f is 127, the highest nports a board accepts according to the range cases below.
    EXPECT_EQ(find_board(2)->b.nports, 127);
    EXPECT_EQ(first_of_kind(MAJOR_NODE)->s.value, 16);
    // altpin 010 is octal, so 8.
    EXPECT_EQ(first_of_kind(ALTPIN_NODE)->s.value, 8);
    EXPECT_EQ(first_of_kind(CHSIZE_NODE)->s.value, 0);
    EXPECT_EQ(first_of_kind(TTYSIZE_NODE)->s.value, 7);
}

// Each numeric keyword at the ends of what its field holds and one past:
// the edge reads, one past is an error on its own line, never a value cut
// to the field's width.
struct RangeCase {
    // The test's suffix, so it must be unique and a valid identifier.
    const char *name;
    const char *statement;  // on line 3, after a board that takes it
    const char *message;    // nullptr: reads
};

// For io, 0x10324 would be 0x0324 if cut to 16 bits and must be refused rather than read as that
// port. For mem, 0x000D00000 has more than eight hex digits, but its value 0xd00000 fits. Octal
// 017777777777 is 2^31-1, and 020000000000 is 2^31.
const RangeCase range_cases[] = {
    {"io_lowest", "io 0", nullptr},
    {"io_highest", "io 0xffff", nullptr},
    {"io_one_past", "io 0x10000", "IO port out of range"},
    {"io_negative", "io -1", "IO port out of range"},
    {"io_wraps_to_a_port", "io 0x10324", "IO port out of range"},
    {"io_highest_decimal", "io 65535", nullptr},
    {"io_one_past_decimal", "io 65536", "IO port out of range"},
    {"mem_lowest", "mem 0", nullptr},
    {"mem_highest", "mem 0xffffffff", nullptr},
    {"mem_one_past", "mem 0x100000000", "memory address out of range"},
    {"mem_negative", "mem -0xd0000", "memory address out of range"},
    {"mem_as_the_dialogue_writes_it", "mem 0x000D00000", nullptr},
    {"mem_beyond_64_bits", "mem 0x1000000000000000d0000", "memory address out of range"},
    {"board_nports_lowest", "nports 0", nullptr},
    {"board_nports_highest", "nports 127", nullptr},
    {"board_nports_one_past", "nports 128", "number of ports out of range"},
    {"board_nports_300", "nports 300", "number of ports out of range"},
    {"board_nports_negative", "nports -1", "number of ports out of range"},
    {"major_lowest", "major 0", nullptr},
    {"major_highest", "major 2147483647", nullptr},
    {"major_one_past", "major 2147483648", "major number out of range"},
    {"major_negative", "major -1", "major number out of range"},
    {"altpin_one_past", "altpin 0x80000000", "altpin out of range"},
    {"ttysize_one_past", "ttysize 4294967295", "ttysize out of range"},
    {"chsize_negative", "chsize -20", "chsize out of range"},
    {"boardsize_one_past", "boardsize 2147483648", "bssize out of range"},
    {"schedsize_one_past", "schedsize 2147483648", "schedsize out of range"},
    {"f2200size_one_past", "f2200size 2147483648", "f2200size out of range"},
    {"vpixsize_highest", "vpixsize 017777777777", nullptr},
    {"vpixsize_one_past", "vpixsize 020000000000", "vpixsize out of range"},
};

// This uses the same fixture pattern as ReaderErrors.
class ReaderRanges : public ConfigTest, public ::testing::WithParamInterface<RangeCase> { };

// Each statement goes on row 3 after board Nurv_8k, which takes io, mem and nports. Accepted
// values must read cleanly with no message at all.
TEST_P(ReaderRanges, OutOfRangeIsAnErrorWithItsLine)
{
    const RangeCase &c = GetParam();
    // config_end closes the file, so cases that are accepted return 0 instead of "unexpected EOF".
    std::string text = std::string("config_begin\nboard Nurv_8k\n") + c.statement + "\nconfig_end\n";
    if (!c.message) {
        EXPECT_EQ(read_text(text), 0) << c.statement;
        EXPECT_TRUE(messages().empty());
        return;
    }
    EXPECT_EQ(read_text(text), -1) << c.statement;
    EXPECT_EQ(only_message(), c.message);
    ASSERT_FALSE(messages().empty());
    // The statement is on row 3 and its newline is counted, so the message reports 4.
    EXPECT_EQ(messages().back().line, 4);  // the value's newline is counted
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderRanges, ::testing::ValuesIn(range_cases),
    [](const ::testing::TestParamInfo<RangeCase> &i) { return std::string(i.param.name); });

// Ports and speeds of lines, concentrators and modules have the same range.
TEST_F(ConfigTest, UnitNumbersOutOfRange)
{
    // The same limits as a board's nports, 0..127, apply to line speed, concentrator speed and
    // nports, and module nports.
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"line speed 127\nconc kz speed 0 nports 127 id a\nmodule ports nports 0 id b\nconfig_end\n", nullptr},
        {"line speed 128\n", "line speed out of range"},
        {"line speed -3\n", "line speed out of range"},
        {"line speed 3\nconc kz speed 128\n", "line speed out of range"},
        {"line speed 3\nconc kz nports 300\n", "number of ports out of range"},
        {"line speed 3\nconc kz speed 3 nports 16 id a\nmodule ports nports 128\n", "number of ports out of range"},
    };
    // Each case starts from a freed tree with message capture reset. Only the first case ends in
    // config_end; the others must fail at their bad number before reaching end of file.
    for (const auto &c : cases) {
        free_tree();
        messages().clear();
        std::string text = std::string("config_begin\nboard Nurv_K/Z_(MC)\n") + c.text;
        if (!c.message) {
            EXPECT_EQ(read_text(text), 0) << c.text;
            continue;
        }
        EXPECT_EQ(read_text(text), -1) << c.text;
        // A concentrator speed of 128 reports the same "line speed out of range" text as a line.
        EXPECT_EQ(only_message(), c.message) << c.text;
    }
}

// Unknown words are skipped, both before config_begin and inside the block. Keywords such as io
// and board that come before config_begin create nothing.
TEST_F(ConfigTest, UnrecognisedWordsAreSkipped)
{
    ASSERT_EQ(read_text("some words first io 0x200 board Nurv_VEX/Z_(MC)\n"
                        "config_begin\nboard Nurv_K/Z_(MC) foo\nline bar speed 3 config_end\n"),
        0);
    EXPECT_TRUE(messages().empty());
    // Only the board after config_begin exists; the earlier board keyword was ignored.
    EXPECT_EQ(count_boards(), 1);
    EXPECT_EQ(find_board(0)->b.brdtype, KZ_MC);
    // bar between line and speed was skipped, and speed still applied to the line.
    EXPECT_EQ(count_children(find_board(0), LINE_NODE), 1);
}

// A cable word on a concentrator sets nothing, not even on the line that holds it, and the
// following 8W is skipped as an unknown word. A later connect still lands on the concentrator.
TEST_F(ConfigTest, CableOnAConcentratorIsIgnored)
{
    ASSERT_EQ(read_text("config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc kz cable 8W speed 5\n"
                        "connect 4W/Direct\nconfig_end\n"),
        0);
    NODE *c = first_of_kind(CONC_NODE);
    EXPECT_EQ(c->c.speed, 5);
    EXPECT_TRUE(c->c.has_speed);
    EXPECT_STREQ(c->c.connect, "4W/Direct");
    EXPECT_FALSE(first_of_kind(LINE_NODE)->l.has_cable);
    // connect on a line is ignored the same way
    free_tree();
    // Conversely, connect on a line is ignored while cable and speed take effect.
    ASSERT_EQ(read_text("config_begin board Nurv_K/Z_(MC) line connect 8W cable 4W speed 2 config_end\n"), 0);
    NODE *l = first_of_kind(LINE_NODE);
    EXPECT_STREQ(l->l.cable, "4W");
    EXPECT_EQ(l->l.speed, 2);
}

// A Zvm board takes modules directly, with no line before them.
TEST_F(ConfigTest, ZvmBoardWithoutLines)
{
    ASSERT_EQ(read_text("config_begin\nboard Nurv_Zvm_(PCI)\n"
                        "module ports nports 16 id a\nmodule modem nports 8 id b\nmodule ports nports 4 id c\n"
                        "config_end\n"),
        0);
    NODE *b = find_board(0);
    // With no line given, all three modules are counted under index 0.
    EXPECT_EQ(b->b.nmod[0], 3);
    EXPECT_EQ(b->b.nmod[1], 0);
    EXPECT_EQ(b->b.nconc[0], 0);
    // This is the sum of module ports: 16 + 8 + 4 = 28.
    EXPECT_EQ(count_ports(), 28);
    // board_module is zero-based, so index 1 is the second module, the modem.
    EXPECT_EQ(board_module(b, 1)->m.modtype, T_MODEM);
}

// Concentrators and modules are counted under the line that comes before them. The second line
// holds c, d, e and f, giving two of each, and modules may be followed by another concentrator on
// the same line.
TEST_F(ConfigTest, ModulesCountPerLine)
{
    ASSERT_EQ(read_text("config_begin board Nurv_VEX/Z_(MC)\n"
                        "line speed 74 conc vex speed 74 nports 16 id a module ports nports 8 id b\n"
                        "line speed 74 conc vex speed 74 nports 16 id c module ports nports 8 id d\n"
                        "module modem nports 4 id e conc vex speed 74 nports 8 id f\n"
                        "config_end\n"),
        0);
    NODE *b = find_board(0);
    EXPECT_EQ(b->b.nconc[0], 1);
    EXPECT_EQ(b->b.nconc[1], 2);
    EXPECT_EQ(b->b.nmod[0], 1);
    EXPECT_EQ(b->b.nmod[1], 2);
    // The sum of every concentrator and module port, 60.
    EXPECT_EQ(count_ports(), 16 + 8 + 16 + 8 + 4 + 8);
}

// Board fields may come in any order, even status before the type, and a later value overwrites an
// earlier one. Here that applies to the type, io and method.
TEST_F(ConfigTest, FieldsInAnyOrderLastWins)
{
    ASSERT_EQ(read_text("config_begin board status Yes Nurv_K/Z_(ISA) mem 0xc0000 io 0x200 method Basic\n"
                        "io 0x300 method Custom Nurv_K/Z_(EISA) config_end\n"),
        0);
    NODE *b = find_board(0);
    EXPECT_EQ(b->b.brdtype, KZ_EISA);
    EXPECT_EQ(b->b.ioport, 0x300);
    EXPECT_STREQ(b->b.iostr, "0x300");
    EXPECT_STREQ(b->b.method, "Custom");
    EXPECT_STREQ(b->b.status, "Yes");
}

// config_end stops the read without checking the last node, so a concentrator missing its type
// passes and nothing after it is read.
TEST_F(ConfigTest, ConfigEndDoesNotCheckTheLastNode)
{
    EXPECT_EQ(read_text("config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc\nconfig_end\nthe rest is not read"), 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(count_boards(), 1);
}

// A word after board that is not a keyword but contains KZ, Zvm or VEX picks that model. The bus
// test then picks the MC variant when it returns true, and the ISA variant otherwise.
TEST_F(ConfigTest, BoardTypeGuessedFromTheWord)
{
    struct {
        const char *word;
        int at, mc;
    } table[] = {{"PC/KZ", KZ_ISA, KZ_MC}, {"myZvm", ZVM_ISA, ZVM_MC}, {"VEX-board", VEXZ_ISA, VEXZ_MC}};
    for (const auto &t : table) {
        for (bool mc : {false, true}) {
            free_tree();
            // bus_at reports false and bus_mc reports true; the chosen one decides the bus of the
            // guessed type.
            set_bus_test(mc ? bus_mc : bus_at);
            std::string text = std::string("config_begin\nboard ") + t.word + "\nconfig_end\n";
            ASSERT_EQ(read_text(text), 0) << t.word;
            EXPECT_EQ(find_board(0)->b.brdtype, mc ? t.mc : t.at) << t.word;
            EXPECT_TRUE(find_board(0)->b.has_type);
        }
    }
    // A keyword after board is acted on as itself.
    free_tree();
    // When a keyword follows board directly, no type is set and the keyword acts on the board. The
    // missing type raises no error because config_end does not check the last node.
    EXPECT_EQ(read_text("config_begin\nboard\nio 0x200\nconfig_end\n"), 0);
    EXPECT_FALSE(find_board(0)->b.has_type);
    EXPECT_EQ(find_board(0)->b.ioport, 0x200);
}

// Words are cut after 49 characters, and the rest starts a new word.
TEST_F(ConfigTest, LongWordsAreSplitAt49)
{
    // 49 x's run straight into config_begin: the split makes it a keyword.
    std::string text = std::string(49, 'x') + "config_begin\nboard Nurv_K/Z_(MC)\nconfig_end\n";
    EXPECT_EQ(read_text(text), 0);
    EXPECT_EQ(count_boards(), 1);
    // A 49-character status value is kept whole.
    free_tree();
    std::string value(49, 's');
    // Exactly 49 characters is within the limit, so the status value is not split.
    ASSERT_EQ(read_text("config_begin board Nurv_K/Z_(MC) status " + value + " config_end\n"), 0);
    EXPECT_EQ(std::string(find_board(0)->b.status), value);
}

// A new read starts with no current board and counts rows from 1 again, so the line on row 2 of
// the second text has no board, and its newline makes the report 3.
TEST_F(ConfigTest, SecondFileStartsAfresh)
{
    ASSERT_EQ(read_text("config_begin\nboard Nurv_K/Z_(MC)\nconfig_end\n"), 0);
    EXPECT_EQ(read_text("config_begin\nline\n"), -1);
    EXPECT_EQ(only_message(), "must specify board before line info");
    EXPECT_EQ(messages()[0].line, 3);
}

// The tree is kept between reads, and starting a new board checks the last node of the earlier
// file. That ISA board has no io, so the check fails on row 3 and the new board is not added.
TEST_F(ConfigTest, TailOfEarlierFileIsCheckedByTheNext)
{
    ASSERT_EQ(read_text("config_begin\nboard Nurv_K/Z_(ISA)\nconfig_end\n"), 0);
    EXPECT_EQ(read_text("\nconfig_begin\nboard Nurv_K/Z_(MC)\n"), -1);
    EXPECT_EQ(only_message(), "io port not specified");
    EXPECT_EQ(messages()[0].line, 3);
    EXPECT_EQ(count_boards(), 1);
}

// Nodes added before an error stay in the tree: the concentrator from row 4 is kept and counted
// even though the check started by line on row 5 fails.
TEST_F(ConfigTest, NodesBeforeAnErrorStay)
{
    EXPECT_EQ(read_text("config_begin\nboard Nurv_K/Z_(MC)\nline speed 3\nconc kz\nline\n"), -1);
    EXPECT_EQ(only_message(), "concentrator line speed not specified");
    EXPECT_EQ(count_children(find_board(0), CONC_NODE), 1);
    EXPECT_EQ(find_board(0)->b.nconc[0], 1);
}

// ------------------------------------------------------- exhausted memory
size_t fail_size;
// This returns null only for requests of exactly fail_size bytes, so a test chooses which
// allocation fails by its size.
void *failing_alloc(size_t size) { return size == fail_size ? nullptr : malloc(size); }

TEST_F(ConfigTest, OutOfMemory)
{
    set_config_allocator(failing_alloc);
    fail_size = sizeof(NODE);
    EXPECT_EQ(read_text("config_begin\nboard Nurv_K/Z_(MC)\n"), -1);
    EXPECT_EQ(only_message(), "out of memory");
    EXPECT_EQ(messages()[0].line, 2);

    // The copy of a device name is needed ...
    messages().clear();
    // strlen + 1 is the size a copy of the name with its NUL needs.
    fail_size = strlen("a-distinct-name") + 1;
    EXPECT_EQ(read_text("config_begin\nttyname a-distinct-name\n"), -1);
    EXPECT_EQ(only_message(), "out of memory");

    // ... other texts are just left empty.
    free_tree();
    messages().clear();
    // When a method text cannot be copied, the read still succeeds: the method is null but
    // has_method is set.
    fail_size = strlen("MethodText") + 1;
    EXPECT_EQ(read_text("config_begin\nboard Nurv_K/Z_(MC) method MethodText\nconfig_end\n"), 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(find_board(0)->b.method, nullptr);
    EXPECT_TRUE(find_board(0)->b.has_method);
    // and the writer does not turn the empty text into a field
    EXPECT_EQ(write_text().find("method"), std::string::npos);
}

// This is not a ConfigTest: a null sink selects the default, which prints "parse, line N: " and
// the message to standard error. The test frees the tree itself because no fixture does it.
TEST(ParseErrorSink, DefaultWritesToStandardError)
{
    set_parse_error_sink(nullptr);
    testing::internal::CaptureStderr();
    FILE *fp = fmemopen(nullptr, 16, "w+");
    fputs("config_begin\n\n", fp);
    rewind(fp);
    EXPECT_EQ(read_config(fp), -1);
    fclose(fp);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "parse, line 3: unexpected EOF\n");
    free_tree();
}

}  // namespace
