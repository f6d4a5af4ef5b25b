// Writing the tree back: layout, setting order, emit_line alignment, and
// read-write round trips of the sample files.
#include "config_test_util.h"

namespace {

// The exact bytes the writer makes for one Zvm ISA board with two modules. The same text serves as
// the expected output of a tree built by hand and as input that must read back unchanged.
const char zvm_example[] = "config_begin\n"
                           "board\tNurv_Zvm_(ISA)\n"
                           "\tio 0x324\n"
                           "\tmem 0xd0000\n"
                           "\tmethod Custom\n"
                           "\tstatus Yes\n"
                           "\tmodule ports\n"
                           "\t\tnports 16\n"
                           "\t\tid a\n"
                           "\tmodule modem\n"
                           "\t\tnports 8\n"
                           "\t\tid b\n"
                           "config_end\n";

// Adds a module under board and sets its type, port count and id, each together with its has_
// flag.
NODE *zvm_module(NODE *board, int type, int ports, char id)
{
    NODE *m = add_module(board);
    m->m.modtype = (int8_t)type;
    m->m.has_type = 1;
    m->m.nports = (int8_t)ports;
    m->m.has_nports = 1;
    m->m.id = id;
    m->m.has_id = 1;
    return m;
}

TEST_F(ConfigTest, ZvmBoardBuiltInMemory)
{
    NODE *b = make_node(BOARD_NODE);
    b->b.brdtype = ZVM_ISA;
    b->b.has_type = 1;
    b->b.ioport = 0x324;
    b->b.has_io = 1;
    b->b.memaddr = 0xd0000;
    // The mem line is written from this text rather than from memaddr, as WriterFieldRules shows
    // by keeping "0x000D00000" as read.
    set_text(&b->b.memstr, "0xd0000");
    b->b.has_mem = 1;
    set_text(&b->b.method, "Custom");
    b->b.has_method = 1;
    set_text(&b->b.status, "Yes");
    set_text(&b->b.dimmod, "Yes");  // never written
    append_node(b);
    zvm_module(b, T_PORTS, 16, 'a');
    zvm_module(b, T_MODEM, 8, 'b');
    // Two add_module calls under the board give a module count of 2.
    EXPECT_EQ(b->b.nmod[0], 2);
    EXPECT_EQ(write_text(), zvm_example);
}

TEST_F(ConfigTest, ZvmExampleReadsBackToTheSameBytes)
{
    ASSERT_EQ(read_text(zvm_example), 0);
    EXPECT_EQ(write_text(), zvm_example);
}

TEST_F(ConfigTest, SettingsFollowAllBoards)
{
    ASSERT_EQ(read_text("config_begin board Nurv_K/Z_(MC) ttyname tty\n"
                        "board Nurv_8k nports 8 method Basic status Yes altpin 1 config_end\n"),
        0);
    // Expected output: ttyname and altpin, read between and after the boards, follow all boards in
    // their read order. The K/Z board gains "status No", and the 8k board's method and status are
    // not written.
    const std::string written = write_text();
    EXPECT_EQ(written,
        "config_begin\n"
        "board\tNurv_K/Z_(MC)\n"
        "\tstatus No\n"
        "board\tNurv_8k\n"
        "\tnports 8\n"
        "ttyname tty\n"
        "altpin 1\n"
        "config_end\n");
    free_tree();
    // Reading the written text back must give the same node order: both boards first, then the two
    // settings.
    ASSERT_EQ(read_text(written), 0);
    NODE *n = first_node();
    ASSERT_EQ(n->type, BOARD_NODE);
    ASSERT_EQ(n->next->type, BOARD_NODE);
    EXPECT_EQ(n->next->next->type, TTYNAME_NODE);
    EXPECT_EQ(n->next->next->next->type, ALTPIN_NODE);
}

TEST_F(ConfigTest, WriterFieldRules)
{
    ASSERT_EQ(read_text("config_begin\n"
                        "board Nurv_K/Z_(ISA) io 0x8000 mem 0x000D00000 nports 8\n"
                        "board Corvane_16_(EISA) mem 0xd0000 nports 16\n"
                        "board Nurv_4k io 0X2A0 mem 0xd8000 nports 4\n"
                        "config_end\n"),
        0);
    // "0X2A0" comes back as "0x2a0" because io is written from the number, while mem keeps its
    // text.
    EXPECT_EQ(write_text(),
        "config_begin\n"
        "board\tNurv_K/Z_(ISA)\n"
        "\tio 0x8000\n"        // the port as an unsigned 16-bit number
        "\tmem 0x000D00000\n"  // the text as read
        "\tstatus No\n"
        "board\tCorvane_16_(EISA)\n"
        "\tmem 0xd0000\n"
        "\tnports 16\n"
        "board\tNurv_4k\n"
        "\tio 0x2a0\n"
        "\tmem 0xd8000\n"
        "\tnports 4\n"
        "config_end\n");
}

TEST_F(ConfigTest, WriterOnUnsetTypes)
{
    NODE *b = make_node(BOARD_NODE);
    append_node(b);
    NODE *l = add_line(b);
    NODE *c = add_conc(l);
    // T_PORTS is a module type, so the concentrator's type name falls back to "unknown".
    c->c.conctype = T_PORTS;  // not a concentrator type
    add_module(c);
    EXPECT_EQ(write_text(),
        "config_begin\n"
        "board\tunknown\n"
        "\tline 0\n"
        "\t\tconc unknown\n"
        "\t\t\tmodule unknown\n"
        "config_end\n");
}

TEST_F(ConfigTest, PrefixAndSuffixOnEveryLine)
{
    ASSERT_EQ(read_text("config_begin board Nurv_Zvm_(MC) module ports nports 16 id a major 3 config_end\n"), 0);
    // Each output line must start with its expected text and end in the suffix '*'. pos reaching
    // the end of out shows no extra lines were written.
    std::string out = write_text(" *", "*");
    const char *expected_lines[] = {
        " * config_begin",
        " * board\tNurv_Zvm_(MC)",
        " *\tstatus No",
        " *\tmodule ports",
        " *\t\tnports 16",
        " *\t\tid a",
        " * major 3",
        " * config_end",
    };
    size_t pos = 0;
    for (const char *line : expected_lines) {
        size_t end = out.find('\n', pos);
        ASSERT_NE(end, std::string::npos);
        std::string got = out.substr(pos, end - pos);
        EXPECT_EQ(got.substr(0, strlen(line)), line);
        EXPECT_EQ(got.back(), '*');
        pos = end + 1;
    }
    EXPECT_EQ(pos, out.size());
}

struct EmitCase {
    const char *prefix;
    std::string line;
    const char *suffix;
    std::string expected;
};

TEST(EmitLine, PrefixSuffixAndColumn72)
{
    const std::string a70(70, 'a');
    const EmitCase cases[] = {
        {"", "board\tNurv_4k", "", "board\tNurv_4k\n"},
        {nullptr, "x", nullptr, "x\n"},
        {"/*", "abc", "", "/* abc\n"},
        {"/* ", "abc", "", "/* abc\n"},
        {"/*", "\tio 0x200", "", "/*\tio 0x200\n"},
        // 3 columns of text, 67 blanks, the suffix ends at column 72
        {"", "abc", "*/", "abc" + std::string(67, ' ') + "*/\n"},
        // "/*" then a tab to column 8, 8 characters, 54 blanks
        {"/*", "\tio 0x200", "*/", "/*\tio 0x200" + std::string(54, ' ') + "*/\n"},
        // no blank after a prefix when the line starts with a tab; 20 columns
        {" *", "\t\tid a", "*", " *\t\tid a" + std::string(51, ' ') + "*\n"},
        // no room: one blank keeps them apart, unless one side is white
        {"", a70, "*/", a70 + " */\n"},
        {"", std::string(69, 'a') + " ", "*/", std::string(69, 'a') + " */\n"},
        {"", a70, " */", a70 + " */\n"},
        {"", std::string(69, 'a'), "*/", std::string(69, 'a') + " */\n"},
    };
    for (const EmitCase &c : cases) {
        std::string out = emit_text(c.prefix, c.line.c_str(), c.suffix);
        EXPECT_EQ(out, c.expected) << "prefix [" << (c.prefix ? c.prefix : "null") << "] line [" << c.line << "]";
    }
}

// Every sample is exactly what the writer makes of it.
class SampleRoundTrip : public ConfigTest, public ::testing::WithParamInterface<const char *> { };

// Reads the sample, expects no messages, and the writer must give back its exact bytes. Reading
// that output again must keep the board and port counts and write the same bytes a second time.
TEST_P(SampleRoundTrip, ReadWriteGivesTheSameBytes)
{
    const std::string path = std::string(SAMPLES_DIR) + "/" + GetParam();
    const std::string original = file_text(path);
    ASSERT_FALSE(original.empty());
    FILE *fp = fopen(path.c_str(), "r");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(read_config(fp), 0);
    fclose(fp);
    EXPECT_TRUE(messages().empty());
    const int boards = count_boards();
    const int ports = count_ports();
    const std::string written = write_text();
    EXPECT_EQ(written, original);
    free_tree();
    ASSERT_EQ(read_text(written), 0);
    EXPECT_EQ(count_boards(), boards);
    EXPECT_EQ(count_ports(), ports);
    EXPECT_EQ(write_text(), original);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleRoundTrip, ::testing::Values("vexaconf", "corvconf", "wavxconf", "pczkconf"));

TEST_F(ConfigTest, VexaSampleStructure)
{
    FILE *fp = fopen(SAMPLES_DIR "/vexaconf", "r");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(read_config(fp), 0);
    fclose(fp);
    ASSERT_EQ(count_boards(), 3);
    NODE *kz = find_board(0);
    EXPECT_EQ(kz->b.nconc[0], 2);
    EXPECT_EQ(kz->b.nconc[1], 2);
    // The second line's second concentrator on the first board has 8 ports.
    EXPECT_EQ(line_conc(board_line(kz, 1), 1)->c.nports, 8);
    NODE *zvm = find_board(1);
    EXPECT_EQ(zvm->b.nmod[0], 3);
    NODE *pci = find_board(2);
    EXPECT_EQ(pci->b.nconc[0], 1);
    EXPECT_EQ(pci->b.nmod[0], 2);
    EXPECT_EQ(pci->b.nconc[1], 1);
    // The sum groups ports by board: four items on the first board, the Zvm's three modules, then
    // four items on the PCI board.
    EXPECT_EQ(count_ports(), 16 * 3 + 8 + (16 + 8 + 9) + (16 + 16 + 4 + 8));
    EXPECT_STREQ(family_ttyname("vexa"), "tty");
}

}  // namespace
