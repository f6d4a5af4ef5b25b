// The second driver's generated files, byte for byte, from small lists.
#include "list_fixture.h"
#include "pmczzinst/pmczzpkg.h"
#include "pmczzinst/pmczzspace.h"

namespace {

// Sizes shared by the pczz tests. A test that needs other sizes copies this and changes one field.
const PmSizes sizes = [] {
    PmSizes s;
    s.chsize = 204;
    s.bssize = 256;
    s.vpixsz = 28;
    s.bdsize = 128;
    s.fwsize = 12;
    return s;
}();

// Two pczz boards of 8 and 16 ports: T = 24, S = 48.
const char *const two_boards = "config_begin\n"
                               "board Nurv_8v(8K,RS232/RS422) io 0x200 mem 0x0D0000 nports 8\n"
                               "board Nurv_16j io 0x320 mem 0x0E0000\n"
                               "ttyname term/i prname pri altpin 0 config_end\n";

class BuildFiles : public ListTest { };

TEST_F(BuildFiles, SpaceFileOfTwoBoards)
{
    ASSERT_EQ(read_text(two_boards), 0);
    // With T = 24, S = 48 and two boards: sched is S, fw_tunable is 12·24/4 = 72, brd is 128·2/4 =
    // 64, vpix is 28·48/4 = 336 and chan is 204·24/4 = 1224. bssize appears in no table here.
    EXPECT_EQ(stream_text([](FILE *f) { pm_write_space(f, PmDriver::Pczz, 2, sizes, false, false); }),
        "#include\t<sys/types.h>\n\n"
        "#include\t<sys/nvnscr.h>\n\n"
        "int\tpczzncrd = 2;\n"
        "int\tpczz_tot_chan = 24;\n"
        "int\tpczzvaddr[2] = {0};\n"
        "int\tpczzchbptr[2] = {0};\n"
        "int\tpczzsched[48] = {0};\n"
        "int\tpczz_fw_tunable[72] = {0};\n"
        "int\tpczzbrd[64] = {0};\n"
        "int\tpczzvpix[336] = {0};\n"
        "int\tpczzchan[1224] = {0};\n"
        "int\tpczznports[] = {8,16,};\n"
        "int\tpczz_port[] = {0x200, 0x320, };\n"
        "int\tpczz_mem[] = {0x0D0000L, 0x0E0000L, };\n"
        "int\tpczz_altpin[] = {0x0,0x0,};\n\n"
        "int pczzv86setint() { return(v86setint()); }\n"
        "NSCR_PCZZ \n\n");
    // The board counter decides, not the list.
    std::string one = stream_text([](FILE *f) { pm_write_space(f, PmDriver::Pczz, 1, sizes, false, false); });
    EXPECT_NE(one.find("int\tpczz_tot_chan = 8;\n"), std::string::npos) << one;
    EXPECT_NE(one.find("int\tpczz_port[] = {0x200, };\n"), std::string::npos) << one;
}

// Sizes whose tables would not fit are refused with the table's name and
// nothing written.
TEST_F(BuildFiles, SpaceFileRefusesWhatDoesNotFit)
{
    ASSERT_EQ(read_text(two_boards), 0);  // T = 24, S = 48
    // Each case is either the largest value whose table stays within most, or one past it. vpix
    // scales with S = 48, chan and fw_tunable with T = 24, and brd with the two boards, each
    // divided by 4.
    const long long most = PM_SPACE_TABLE_MAX;
    struct Case {
        const char *name;
        // A pointer to member lets one loop set whichever size field the case names.
        int PmSizes::*field;
        long long value;
        const char *table;  // nullptr: fits
    } cases[] = {
        {"vpixsz_largest", &PmSizes::vpixsz, most * 4 / 48, nullptr},
        {"vpixsz_one_past", &PmSizes::vpixsz, most * 4 / 48 + 1, "pczzvpix[] (VPIXSZ)"},
        {"chsize_one_past", &PmSizes::chsize, most * 4 / 24 + 1, "pczzchan[] (CHSIZE)"},
        {"fwsize_one_past", &PmSizes::fwsize, most * 4 / 24 + 1, "pczz_fw_tunable[] (FWSIZE)"},
        {"bdsize_one_past", &PmSizes::bdsize, most * 4 / 2 + 1, "pczzbrd[] (BDSIZE)"},
        {"bdsize_negative", &PmSizes::bdsize, -5, "pczzbrd[] (BDSIZE)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PmSizes s = sizes;
        s.*c.field = static_cast<int>(c.value);
        // Both the checker and the writer are asked, so they must agree on what fits.
        std::optional<std::string> why = pm_space_tables(PmDriver::Pczz, 2, s, nullptr);
        bool written = true;
        std::string out =
            stream_text([&](FILE *f) { written = pm_write_space(f, PmDriver::Pczz, 2, s, false, false); });
        if (!c.table) {
            EXPECT_FALSE(why) << *why;
            EXPECT_TRUE(written);
            // Table length rounded up from value·48/4, the figure the writer must print.
            const long long vpix = (c.value * 48 + 3) / 4;
            EXPECT_LE(vpix, most);
            EXPECT_NE(out.find("int\tpczzvpix[" + std::to_string(vpix) + "]"), std::string::npos) << out.substr(0, 400);
            continue;
        }
        ASSERT_TRUE(why);
        EXPECT_NE(why->find(c.table), std::string::npos) << *why;
        EXPECT_FALSE(written);
        // A refused write leaves the stream empty, not a partial file.
        EXPECT_EQ(out, "");
    }
}

TEST_F(BuildFiles, SpaceFileHookByKernelAndRelease)
{
    ASSERT_EQ(read_text(two_boards), 0);
    auto space = [](bool ncrm, bool mp) {
        return stream_text([&](FILE *f) { pm_write_space(f, PmDriver::Pczz, 2, sizes, ncrm, mp); });
    };
    // ncrm makes the hook return -1 whatever mp is. mp without ncrm drops the hook, so altpin runs
    // straight into the NSCR line. With neither flag, the hook calls v86setint, as in the first
    // test.
    EXPECT_NE(space(true, false).find("};\n\nint pczzv86setint() { return(-1); }\nNSCR_PCZZ \n\n"), std::string::npos);
    EXPECT_NE(space(true, true).find("int pczzv86setint() { return(-1); }\n"), std::string::npos);
    EXPECT_NE(space(false, true).find("int\tpczz_altpin[] = {0x0,0x0,};\n\nNSCR_PCZZ \n\n"), std::string::npos);
}

TEST_F(BuildFiles, MicroChannelSpaceFileHasNoAddresses)
{
    ASSERT_EQ(read_text("config_begin board Nurv_8j_(MC) io 0x0 mem 0x00 board Nurv_2v(8K,MC,RS232) "
                        "altpin 1 config_end\n"),
        0);
    // Every size but VPIXSZ is zero here, so those tables have length 0. sched 20 is S for 8 + 2
    // ports, and vpix 140 is 28·20/4.
    PmSizes s;  // VPIXSZ alone, as in a size file without it
    std::string out = stream_text([&](FILE *f) { pm_write_space(f, PmDriver::Mczz, 2, s, false, true); });
    // Both MC boards print 0x0 for io and 0x00 for memory, and with mp true no hook line appears.
    EXPECT_EQ(out.substr(out.find("int\tmczzsched")),
        "int\tmczzsched[20] = {0};\n"
        "int\tmczz_fw_tunable[0] = {0};\n"
        "int\tmczzbrd[0] = {0};\n"
        "int\tmczzvpix[140] = {0};\n"
        "int\tmczzchan[0] = {0};\n"
        "int\tmczznports[] = {8,2,};\n"
        "int\tmczz_port[] = {0x0,0x0,};\n"
        "int\tmczz_mem[] = {0x00,0x00,};\n"
        "int\tmczz_altpin[] = {0x1,0x1,};\n\n"
        "NSCR_MCZZ \n\n");
}

TEST_F(BuildFiles, SizeFile)
{
    // Each case gives a size-file text and the five values pm_read_sizes must return; sizes not
    // named come back 0, and VPIXSZ comes back 28.
    struct {
        const char *text;
        int chsize, bssize, vpixsz, bdsize, fwsize;
    } cases[] = {
        {"BDSIZE=128\nCHSIZE=204\nBSSIZE=256\nFWSIZE=12\nVPIXSZ=30\n", 204, 256, 30, 128, 12},
        // VPIXSZ defaults to 28; hexadecimal and octal; the last line counts.
        {"CHSIZE 0x10\nBDSIZE=010\n# FWSIZE=4\nFWSIZE 1\nFWSIZE 2\n", 16, 0, 28, 8, 2},
        // The first six characters name the size; a figure elsewhere is no value.
        {"CHSIZE_OF_THE_TABLE 64\nBSSIZE\nchsize 9\n", 64, 0, 28, 0, 0},
        // A size too large for the arithmetic is capped.
        {"FWSIZE=99999999999999999999\n", 0, 0, 28, 0, 1000000},
    };
    for (const auto &c : cases) {
        FILE *fp = open_text(c.text);
        PmSizes s = pm_read_sizes(fp);
        // The FILE from open_text is closed here once the sizes are read.
        fclose(fp);
        EXPECT_EQ(s.chsize, c.chsize) << c.text;
        EXPECT_EQ(s.bssize, c.bssize) << c.text;
        EXPECT_EQ(s.vpixsz, c.vpixsz) << c.text;
        EXPECT_EQ(s.bdsize, c.bdsize) << c.text;
        EXPECT_EQ(s.fwsize, c.fwsize) << c.text;
    }
    // A file that cannot be opened gives no sizes at all.
    EXPECT_FALSE(pm_read_size_file("/nonexistent/pczz.siz"));
}

TEST_F(BuildFiles, MasterAndSystem)
{
    ASSERT_EQ(read_text(two_boards), 0);
    auto master = [](PmDriver d, bool mp, bool dep) {
        return stream_text([&](FILE *f) { pm_write_master(f, d, 2, mp, dep); });
    };
    // With mp false the master is one tab-separated line. With mp true it has the
    // $version/$interface/$entry header and a shorter line, and dep adds $depend nscr only in that
    // form.
    EXPECT_EQ(master(PmDriver::Pczz, false, true), "pczz\tI\ticfSH\t\tpczz\t0\t0\t1\t48\t-1\n");
    EXPECT_EQ(
        master(PmDriver::Pczz, true, false), "$version 2\n$interface ddi 6mp\n$entry init\npczz\tpczz\thcS\t0\t0\t0\n");
    EXPECT_EQ(master(PmDriver::Mczz, true, true),
        "$version 2\n$interface ddi 6mp\n$entry init\n$depend nscr\nmczz\tmczz\thcS\t0\t0\t0\n");

    auto system = [](PmDriver d, bool mp) { return stream_text([&](FILE *f) { pm_write_system(f, d, 2, mp); }); };
    // One system line per board, with its io written without 0x by pm_io_figures. mp adds a
    // $version 2 header and a trailing -1 field, and the mczz lines carry 0 where pczz has the io.
    EXPECT_EQ(system(PmDriver::Pczz, false),
        "pczz\tY\t48\t0\t0\t0\t200\t200\t0\t0\n"
        "pczz\tY\t48\t0\t0\t0\t320\t320\t0\t0\n");
    EXPECT_EQ(system(PmDriver::Pczz, true),
        "$version 2\n"
        "pczz\tY\t48\t0\t0\t0\t200\t200\t0\t0\t-1\n"
        "pczz\tY\t48\t0\t0\t0\t320\t320\t0\t0\t-1\n");
    EXPECT_EQ(system(PmDriver::Mczz, false),
        "mczz\tY\t48\t0\t0\t0\t0\t0\t0\t0\n"
        "mczz\tY\t48\t0\t0\t0\t0\t0\t0\t0\n");
}

TEST_F(BuildFiles, IoFiguresForSystem)
{
    // pm_io_figures drops the 0x and leading zeros and keeps the case of the hex digits; zero or a
    // null text gives "0".
    struct {
        const char *text, *figures;
    } cases[] = {
        {"0x200", "200"},
        {"0x1A0", "1A0"},
        {"0x1a0", "1a0"},
        {"0x100", "100"},
        // Nothing from 1-9 to start at: the number, never an empty field.
        {"0x0", "0"},
        {"0x0D0", "D0"},
        {nullptr, "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pm_io_figures(c.text), c.figures) << (c.text ? c.text : "(none)");
}

TEST_F(BuildFiles, BootScriptOfOneTwoPortBoard)
{
    ASSERT_EQ(read_text("config_begin board Nurv_2v(8K,RS232) io 0x100 mem 0x0C0000 config_end\n"), 0);
    // One board of two ports: the loop runs over ids a and b, and each port's four minors (tty,
    // cu, prI, pri) advance by 4.
    EXPECT_EQ(stream_text([](FILE *f) { pm_write_rc(f, PmDriver::Pczz, 1, PmMdevice::File); }),
        "##\n# This file is necessary because idmknod\n# only allows minor numbers <= 255.\n##\n\n"
        "grep pczz /etc/conf/cf.d/mdevice >/dev/null\n"
        "\nif [ $? != 0 ]\nthen exit 1\nfi\n"
        "\nset `grep pczz /etc/conf/cf.d/mdevice`\n\n"
        "\nif [ -z \"$6\" ]\nthen exit 1\nfi\ndevmajor=$6\n"
        "\nif [ -f /etc/.new_pczz -o ! -c /dev/term/i1a ]\n"
        "then\n\t> autopushlist\n"
        "\tif [ ! -d /dev/term ]\n"
        "\tthen\n\t\tmkdir /dev/term\n\tfi\n"
        "\n\tttyminor=0\n\tcuminor=1\n\tprIminor=2\n\tpriminor=3\n\tboard=1\n\n"
        "\tfor ids in a b\ndo\n"
        "\t\tmodem=`echo $ids | tr \"[a-z]\" \"[A-Z]\"`\n"
        "\t\tif [ ! -c /dev/term/i${board}${modem} ]\n\t\tthen\n"
        "\t\t\tmknod /dev/term/i${board}${modem} c $devmajor $ttyminor\n\t\tfi\n"
        "\t\tif [ ! -c /dev/term/i${board}${ids} ]\n\t\tthen\n"
        "\t\t\tmknod /dev/term/i${board}${ids} c $devmajor $cuminor\n\t\tfi\n"
        "\t\tif [ ! -c /dev/prI${board}${ids} ]\n\t\tthen\n"
        "\t\t\tmknod /dev/prI${board}${ids} c $devmajor $prIminor\n\t\tfi\n"
        "\t\tif [ ! -c /dev/pri${board}${ids} ]\n\t\tthen\n"
        "\t\t\tmknod /dev/pri${board}${ids} c $devmajor $priminor\n\t\tfi\n"
        "\t\tchown root /dev/term/i${board}${modem}\n"
        "\t\tchown root /dev/term/i${board}${ids}\n"
        "\t\tchown root /dev/prI${board}${ids}\n"
        "\t\tchown root /dev/pri${board}${ids}\n"
        "\t\tchgrp root /dev/term/i${board}${modem}\n"
        "\t\tchgrp root /dev/term/i${board}${ids}\n"
        "\t\tchgrp root /dev/prI${board}${ids}\n"
        "\t\tchgrp root /dev/pri${board}${ids}\n"
        "\t\tchmod 666 /dev/term/i${board}${modem}\n"
        "\t\tchmod 666 /dev/term/i${board}${ids}\n"
        "\t\tchmod 666 /dev/prI${board}${ids}\n"
        "\t\tchmod 666 /dev/pri${board}${ids}\n\n"
        "\t\tttyminor=`expr $ttyminor + 4`\n"
        "\t\tcuminor=`expr $ttyminor + 1`\n"
        "\t\tprIminor=`expr $ttyminor + 2`\n"
        "\t\tpriminor=`expr $ttyminor + 3`\n"
        "\tdone\n"
        "\n\tif [ ! -d /etc/ap ]\n\tthen\n\t\tmkdir /etc/ap\n\tfi\n"
        "\n\techo \"$devmajor\t-1\t0\tldterm\" > autopushlist\n"
        "\tmv -f autopushlist /etc/ap/pczzpushlist\n\n"
        "\trm -f /etc/.new_pczz\nfi\n"
        "\nif [ -f /etc/ap/pczzpushlist ]\nthen\n"
        "\tautopush -f /etc/ap/pczzpushlist 2>/dev/null\nfi\n");
}

TEST_F(BuildFiles, BootScriptBoardsTablesAndDrivers)
{
    // Three MC boards of 8, 16 and 4 ports. Each board's minors start 64 higher than the last, its
    // ids run from a up to its port count, and the Directory form greps mdevice.d/mczz.
    ASSERT_EQ(read_text("config_begin board Nurv_8j_(MC) board Nurv_16j_(MC) board Nurv_4j_(MC) config_end\n"), 0);
    std::string rc = stream_text([](FILE *f) { pm_write_rc(f, PmDriver::Mczz, 3, PmMdevice::Directory); });
    for (const char *want : {
             "grep mczz /etc/conf/mdevice.d/mczz >/dev/null\n",
             "\nset `grep mczz /etc/conf/mdevice.d/mczz`\n\n",
             "\tboard=1\n\n\tfor ids in a b c d e f g h\n\tdo\n",
             "\n\tttyminor=64\n\tcuminor=65\n\tprIminor=66\n\tpriminor=67\n\tboard=2\n\n"
             "\tfor ids in a b c d e f g h i j k l m n o p\ndo\n",
             "\n\tttyminor=128\n\tcuminor=129\n\tprIminor=130\n\tpriminor=131\n\tboard=3\n\n"
             "\tfor ids in a b c d\ndo\n",
             "/etc/.new_mczz -o ! -c /dev/term/i1a ]\n",
             "\tautopush -f /etc/ap/mczzpushlist\nfi\n",
         })
        EXPECT_NE(rc.find(want), std::string::npos) << want << "\n" << rc;
    rc = stream_text([](FILE *f) { pm_write_rc(f, PmDriver::Pczz, 1, PmMdevice::None); });
    // With PmMdevice::None the script starts at the $6 check; rfind at position 0 tests that
    // prefix.
    EXPECT_EQ(rc.rfind("\nif [ -z \"$6\" ]\nthen exit 1\nfi\ndevmajor=$6\n", 0), 0u) << rc;
}

TEST_F(BuildFiles, ShutdownScriptAndStub)
{
    std::string k20 = stream_text([](FILE *f) { pm_write_k20(f, PmDriver::Mczz); });
    std::istringstream in(k20);
    std::string l;
    // The k20 script opens with ## and six "# " lines. Its remaining text is compared exactly,
    // from the stream position after them.
    std::getline(in, l);
    EXPECT_EQ(l, "##");
    for (int i = 0; i < 6; i++) {
        std::getline(in, l);
        EXPECT_EQ(l.substr(0, 2), "# ") << i;
    }
    std::string rest(k20.substr(static_cast<size_t>(in.tellg())));
    EXPECT_EQ(rest,
        "if [ -f /etc/.new_unix -o -f /etc/.copy_unix \\\n"
        "\t-o -f /etc/conf/.unix_reconf -o -f /etc/conf/.unix_reconf \\\n"
        "\t-o -f /etc/conf/.new_unix -o -f /etc/conf/.copy_unix ] \n"
        "then\n\ttouch /etc/.new_mczz\nfi\nexit 0");

    // The npa master, system and node lines are fixed per driver, naming pcz1 or mcz1, and no
    // board list is read.
    EXPECT_EQ(stream_text([](FILE *f) { pm_write_npa_master(f, PmDriver::Pczz); }),
        "pcz1\tocrwi\tifcH\t\tpcz1\t0\t0\t1\t128\t-1\n");
    EXPECT_EQ(
        stream_text([](FILE *f) { pm_write_npa_system(f, PmDriver::Mczz); }), "mcz1\tY\t128\t0\t0\t0\t0\t0\t0\t0\n");
    EXPECT_EQ(stream_text([](FILE *f) { pm_write_npa_node(f, PmDriver::Mczz); }), "mcz1 pczzdl c 0\n");
}

}  // namespace
