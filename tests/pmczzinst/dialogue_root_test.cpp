// Whole pmczzinst runs through a pseudo-terminal in the emulated root: the
// board form typed as a person would, the second screen, and what the run
// leaves behind (the configuration, the installed driver, the abort marker).
#include <gtest/gtest.h>

#include <string>

#include "screen_harness.h"

using namespace screentest;

namespace {

const char LOWER_ONE[] = " F1=Help             F2=Choices            F4=ShowBoard             F5=Continue";
const char LOWER_LAST[] = " F1=Help       F2=Choices      F3=NextBoard      F4=ShowBoard       F5=Continue";
const char LOWER_MORE[] = " F1=Help             F2=Choices            F3=NextBoard             F4=ShowBoard";

// Leaving an address field runs idcheck in the root: let each key finish.
void settle(Session &s) { s.wait_quiet(300, 20000); }

void press(Session &s, Key k, int times = 1)
{
    for (int i = 0; i < times; i++) {
        s.key(k);
        settle(s);
    }
}

void space(Session &s)
{
    s.type(" ");
    settle(s);
}

class PmczzDialogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!is_root())
            GTEST_SKIP() << "runs in an emulated root (needs root)";
    }

    static Options root(const std::string &name)
    {
        Options o;
        o.state_dir = fresh_state(name);
        o.release = "4.2";
        return o;
    }

    static void wait_screen(Session &s, const std::string &text)
    {
        ASSERT_TRUE(s.wait_text(text, 20000)) << text << "\n" << s.text();
        settle(s);
    }

    static std::string legend(Session &s) { return s.row_trimmed(s.rows() - 1); }
};

TEST_F(PmczzDialogue, PczzBoardsEditedThenInstalledAndTheKernelRebuilt)
{
    Options o = root("pmform-pczz");
    write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf", sample("pczzconf"));
    Session s(o, {PMCZZINST, "-p", "-i"});
    wait_screen(s, "Board Configuration");
    EXPECT_TRUE(s.contains("Nurv Zv/Zj Installation Version 2.7.0")) << s.text();
    EXPECT_TRUE(s.contains("Nurv_8v(8K,RS232/RS422)"));
    EXPECT_TRUE(s.contains("/dev/term/i1a - /dev/term/i1h"));
    EXPECT_TRUE(s.contains("/dev/pri1a - /dev/pri1h"));
    EXPECT_TRUE(s.contains("/dev/term/i1A - /dev/term/i1H"));
    EXPECT_EQ(legend(s), LOWER_MORE);

    // F5 belongs to the last page only.
    int bells = s.bell_count();
    press(s, Key::F5);
    EXPECT_GT(s.bell_count(), bells);
    EXPECT_TRUE(s.contains("Board Configuration"));

    // Board 2: its port moves from 0x300 to the next choice, 0x320.
    press(s, Key::F3);
    EXPECT_TRUE(s.contains("/dev/term/i2a - /dev/term/i2p")) << s.text();
    EXPECT_EQ(legend(s), LOWER_LAST);
    press(s, Key::Tab, 2);  // current board, type: on to the I/O field
    space(s);
    EXPECT_TRUE(s.contains("0x320")) << s.text();
    press(s, Key::Tab);
    press(s, Key::F5);
    wait_screen(s, "Nscreen/Altpin");
    EXPECT_TRUE(s.contains("Altpin setting:"));
    EXPECT_EQ(legend(s), " F1=Help                                                        F5=ConfigKernel");
    space(s);  // no screen multiplexer
    press(s, Key::F5);

    ASSERT_TRUE(s.wait_text("NPA stub driver configuration completed.", 60000)) << s.text();
    ASSERT_TRUE(s.wait_text("Please press any key to continue: ", 5000)) << s.text();
    s.type(" ");
    ASSERT_TRUE(s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 60000)) << s.text();
    s.type("y");
    ASSERT_TRUE(s.wait_text("Do you really want to rebuild the kernel now (y/n)? ", 10000)) << s.text();
    s.type("y");
    ASSERT_TRUE(s.wait_text("Press any key to continue: ", 120000)) << s.text();
    s.type(" ");
    ASSERT_TRUE(s.wait_exit(20000)) << s.text();
    EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();

    std::string report;
    EXPECT_EQ(run_in_root(o.state_dir, {"/stand/unix", "-report"}, &report), 0) << report;
    for (const char *want :
        {"pczz: boards 2 channels 24", "pczz: nscreen devices 0", "pczz: board 1 ports 8 io 0x200 mem 0xd0000 altpin 0",
            "pczz: board 2 ports 16 io 0x320 mem 0xe0000 altpin 0", "pczz: consistent"})
        EXPECT_TRUE(has_line(report, want)) << want << "\n" << report;
    std::string conf = sample("pczzconf");
    conf.replace(conf.find("io 0x300"), 8, "io 0x320");
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/pczz/pczzconf").value_or(""), conf);
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/nscr/nscrinstall").value_or(""), "No ");
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/nscr/nscrno").value_or(""), "32");
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/vexa/ABORT"));
}

// A sibling family only rewrites its file: a third board from the count,
// with the first free port of its list, and no driver package.
TEST_F(PmczzDialogue, SiblingFamilyGainsABoardAndOnlyRewritesItsFile)
{
    Options o = root("pmform-pczk");
    write_upper(o.state_dir, "/etc/nurv/vexa/pczkconf", sample("pczkconf"));
    Session s(o, {PMCZZINST, "-r", "-c"});
    wait_screen(s, "Board Configuration");
    EXPECT_TRUE(s.contains("Nurv Zk Change/Show  Version 2.7.0")) << s.text();
    space(s);  // 2 -> 3 boards
    press(s, Key::Tab);
    EXPECT_TRUE(s.contains("/dev/term/r1a - /dev/term/r1h")) << s.text();
    press(s, Key::F3, 2);
    EXPECT_TRUE(s.contains("/dev/term/r3a - /dev/term/r3h")) << s.text();
    EXPECT_TRUE(s.contains("0x114")) << s.text();
    EXPECT_TRUE(s.contains("0x0D0000")) << s.text();
    press(s, Key::F5);
    wait_screen(s, "Nscreen/Altpin");
    space(s);
    press(s, Key::F5);
    ASSERT_TRUE(s.wait_exit(30000)) << s.text();
    EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();

    std::string conf = sample("pczkconf");
    conf.insert(conf.find("ttyname"), "board\tNurv_8k\n\tio 0x114\n\tmem 0x0D0000\n\tnports 8\n");
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/vexa/pczkconf").value_or(""), conf);
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/vexa/pczkconf.bak").value_or(""), conf);
    for (const std::string &c : changes(o.state_dir))
        EXPECT_EQ(c.find("/etc/conf"), std::string::npos) << c;
}

// The type decides the fields: a PCI board has no addresses; back on an ISA
// board a window outside the 32K list becomes 0x0D0000. Lowering the count
// drops the last boards.
TEST_F(PmczzDialogue, TypeAndCountReshapeTheForm)
{
    Options o = root("pmform-types");
    write_upper(o.state_dir, "/etc/nurv/vexa/pczkconf", sample("pczkconf"));
    Session s(o, {PMCZZINST, "-r", "-i"});
    wait_screen(s, "Board Configuration");
    EXPECT_TRUE(s.contains("0xe0000")) << s.text();
    press(s, Key::Tab, 2);  // current board: on to the type
    space(s);               // Nurv_4k(PCI)
    EXPECT_TRUE(s.contains("Nurv_4k(PCI)")) << s.text();
    EXPECT_FALSE(s.contains("I/O Address:"));
    EXPECT_FALSE(s.contains("Memory Address:"));
    EXPECT_TRUE(s.contains("/dev/term/r1a - /dev/term/r1d"));
    space(s);  // Nurv_8k(PCI)
    space(s);  // Nurv_4k
    EXPECT_TRUE(s.contains("I/O Address:")) << s.text();
    EXPECT_TRUE(s.contains("0x0D0000")) << s.text();
    EXPECT_FALSE(s.contains("0xe0000"));

    press(s, Key::Home);
    for (int i = 0; i < 6; i++)  // 2 -> 3 ... 7 -> 1
        space(s);
    EXPECT_TRUE(s.contains("installed:  1")) << s.text();
    press(s, Key::Tab);
    EXPECT_FALSE(s.contains("Current Board:")) << s.text();
    EXPECT_EQ(legend(s), LOWER_ONE);
    // The edit of the page went with the rebuild: the record's type is back.
    EXPECT_TRUE(s.contains("Nurv_8k")) << s.text();
    press(s, Key::F5);
    wait_screen(s, "Nscreen/Altpin");
    space(s);
    press(s, Key::F5);
    ASSERT_TRUE(s.wait_exit(30000)) << s.text();
    EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/vexa/pczkconf").value_or(""),
        "config_begin\nboard\tNurv_8k\n\tio 0x104\n\tmem 0xe0000\n\tnports 8\nttyname ttyK\ncuname cuK\n"
        "prname prK\naltpin 0\nconfig_end\n");
}

// On a MicroChannel machine no page has address fields and a new board is
// a MicroChannel one; mczz checks no pair of ports at F5.
TEST_F(PmczzDialogue, MicroChannelPagesHaveNoAddresses)
{
    Options o = root("pmform-mczz");
    write_upper(o.state_dir, "/etc/nurv/mczz/mczzconf", sample("mczzconf"));
    Session s(o, {PMCZZINST, "-m", "-c"});
    wait_screen(s, "Board Configuration");
    EXPECT_TRUE(s.contains("Nurv Zv/Zj(MC) Change/Show  Version 2.7.0")) << s.text();
    EXPECT_FALSE(s.contains("I/O Address:"));
    EXPECT_FALSE(s.contains("Memory Address:"));
    space(s);  // 2 -> 3
    EXPECT_EQ(legend(s), LOWER_MORE);
    press(s, Key::F3);  // the count is applied, then the next page
    EXPECT_TRUE(s.contains("/dev/term/i2a - /dev/term/i2b")) << s.text();
    press(s, Key::PageDown);
    EXPECT_TRUE(s.contains("Nurv_8j_(MC)")) << s.text();
    EXPECT_TRUE(s.contains("/dev/term/i3a - /dev/term/i3h")) << s.text();
    EXPECT_FALSE(s.contains("I/O Address:"));
    press(s, Key::F5);
    wait_screen(s, "Nscreen/Altpin");
    EXPECT_TRUE(s.contains("Altpin setting:  On")) << s.text();
    press(s, Key::Escape);
    ASSERT_TRUE(s.wait_exit(10000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/mczz/mczzconf").value_or(""), sample("mczzconf"));
}

// Escape on either screen: status 1, the marker for the calling script, and
// the configuration as it was.
TEST_F(PmczzDialogue, EscapeAbandonsTheDialogueAndLeavesTheMarker)
{
    struct Case {
        const char *name;
        bool on_second;
    };
    for (Case c : {Case{"form", false}, Case{"second", true}}) {
        SCOPED_TRACE(c.name);
        Options o = root(std::string("pmform-esc-") + c.name);
        write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf", sample("pczzconf"));
        Session s(o, {PMCZZINST, "-p"});
        wait_screen(s, "Board Configuration");
        if (c.on_second) {
            press(s, Key::F3);
            press(s, Key::F5);
            wait_screen(s, "Nscreen/Altpin");
        }
        press(s, Key::Escape);
        ASSERT_TRUE(s.wait_exit(10000)) << s.text();
        EXPECT_EQ(s.exit_status(), 1);
        EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/vexa/ABORT").value_or(""), "TRUE\n");
        EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/pczz/pczzconf.bak"));
        EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/nscr/nscrinstall"));
    }
}

// Without options the run is the Corvane installation; one board shows no
// current-board field, offers F5 at once and refuses F3 and Left with a bell.
TEST_F(PmczzDialogue, OneCorvaneBoardByDefault)
{
    Options o = root("pmform-corv");
    write_upper(o.state_dir, "/etc/nurv/vexa/corvconf",
        "config_begin\nboard\tCorvane_Zp_8\n\tnports 8\nttyname ttyA\naltpin 1\nconfig_end\n");
    Session s(o, {PMCZZINST});
    wait_screen(s, "Board Configuration");
    EXPECT_TRUE(s.contains("Nurv Corvane Installation Version 2.7.0")) << s.text();
    EXPECT_FALSE(s.contains("Current Board:"));
    EXPECT_FALSE(s.contains("I/O Address:"));
    EXPECT_TRUE(s.contains("/dev/term/a000s - /dev/term/a007s")) << s.text();
    EXPECT_EQ(legend(s), LOWER_ONE);
    for (Key k : {Key::F3, Key::Left}) {
        int bells = s.bell_count();
        press(s, k);
        EXPECT_GT(s.bell_count(), bells);
    }
    press(s, Key::F5);
    wait_screen(s, "Nscreen/Altpin");
    EXPECT_FALSE(s.contains("Altpin setting:"));
    space(s);
    press(s, Key::F5);
    ASSERT_TRUE(s.wait_exit(30000)) << s.text();
    EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();
    // The hidden altpin keeps the file's value.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/vexa/corvconf").value_or(""),
        "config_begin\nboard\tCorvane_Zp_8\n\tnports 8\nttyname ttyA\naltpin 1\nconfig_end\n");
}

TEST_F(PmczzDialogue, RefusalsBeforeAnyForm)
{
    struct Case {
        const char *name;
        std::optional<int> uid;
        const char *conf;  // nullptr: no file
        int status;
        const char *says;
    };
    const Case cases[] = {
        {"user", 100, "config_begin\nconfig_end\n", 1, "You must be the super-user to execute this program!"},
        {"missing", std::nullopt, nullptr, 1, "/etc/nurv/pczz/pczzconf: No such file or directory"},
        {"parse", std::nullopt, "config_begin\nio 0x200\nconfig_end\n", 2,
            "parse, line 2: IO port only vaild for boards"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Options o = root(std::string("pmform-refuse-") + c.name);
        o.uid = c.uid;
        if (c.conf)
            write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf", c.conf);
        Session s(o, {PMCZZINST, "-p", "-i"});
        ASSERT_TRUE(s.wait_exit(10000)) << s.text();
        EXPECT_EQ(s.exit_status(), c.status);
        EXPECT_NE((s.bytes() + s.stderr_text()).find(c.says), std::string::npos) << s.bytes() << s.stderr_text();
        EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/pczz/pczzconf.bak"));
    }
}

// Another driver on the board's port holds the cursor; on its memory window
// it only warns. Two boards on one port block the I/O field and F5.
TEST_F(PmczzDialogue, AddressConflictsAndDuplicatePorts)
{
    Options o = root("pmform-conflict");
    write_upper(o.state_dir, "/etc/conf/sdevice.d/asy", "asy\tY\t1\t0\t0\t0\t200\t207\t0\t0\n");
    write_upper(o.state_dir, "/etc/conf/sdevice.d/vga", "vga\tY\t1\t0\t0\t0\t0\t0\tD0000\tD1FFF\n");
    write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf",
        "config_begin\nboard\tNurv_8v(8K,RS232/RS422)\n\tio 0x200\n\tmem 0x0D0000\n\tnports 8\n"
        "board\tNurv_16j\n\tio 0x300\n\tmem 0x0E0000\n\tnports 16\nttyname term/i\nconfig_end\n");
    Session s(o, {PMCZZINST, "-p", "-i"});
    wait_screen(s, "Board Configuration");
    press(s, Key::Tab, 3);  // count, current board, type
    auto io_cursor = s.cursor();
    press(s, Key::Tab);
    ASSERT_TRUE(s.contains("WARNING: It appears that the 'asy' driver is using")) << s.text();
    EXPECT_TRUE(s.contains("the same I/O Port Address: 0x200."));
    s.type(" ");
    settle(s);
    EXPECT_FALSE(s.contains("WARNING"));
    EXPECT_EQ(s.cursor(), io_cursor);

    // Without the other driver the field is left; the memory window of an
    // 8K board is asked for as D0000 to D01FF, and only warned about.
    run_in_root(o.state_dir, {"/bin/rm", "-f", "/etc/conf/sdevice.d/asy"});
    press(s, Key::Down);
    press(s, Key::Tab);
    ASSERT_TRUE(s.contains("the same Memory Address range from")) << s.text();
    EXPECT_TRUE(s.contains("0x0D0000 to 0xD01FF")) << s.text();
    s.type(" ");
    settle(s);
    EXPECT_FALSE(s.contains("WARNING"));

    // Board 2 takes board 1's port from the choices: leaving the field and
    // F5 are refused.
    press(s, Key::F3);
    press(s, Key::Tab, 2);
    press(s, Key::F2);
    ASSERT_TRUE(s.contains("ArrowKeys=Select")) << s.text();
    press(s, Key::Up, 2);
    press(s, Key::Enter);
    EXPECT_TRUE(s.contains("0x200")) << s.text();
    for (Key k : {Key::Tab, Key::F5}) {
        press(s, k);
        ASSERT_TRUE(s.contains("WARNING: It appears that both Board 1 and Board 2")) << s.text();
        EXPECT_TRUE(s.contains("have the same I/O Port Address: 0x200."));
        s.type(" ");
        settle(s);
        EXPECT_FALSE(s.contains("Nscreen/Altpin"));
    }
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit(10000));
    EXPECT_EQ(s.exit_status(), 1);
}

}  // namespace
