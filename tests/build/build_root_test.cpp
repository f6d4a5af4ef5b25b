// Whole vexainst runs in the emulated root: the driver is regenerated from
// the stored configuration files, installed, built into the kernel, and the
// built kernel and the boot script are asked what they took in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "screen_harness.h"

using namespace screentest;
namespace fs = std::filesystem;

namespace {

// Fixture shared by every test below: each test makes its own state directory with fresh_state,
// seeds it and drives vexainst through a Session; SetUp skips the whole test when the process is
// not root.
class BuildRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP inside SetUp stops the test body from running, so no test below needs its own
        // root check.
        if (!is_root())
            GTEST_SKIP() << "runs vexainst in an emulated root (needs root)";
    }

    // Marks each family as present: an upper-case flag file holding "TRUE" plus the family's
    // sample configuration. For example "pczk" writes /etc/nurv/vexa/PCZK with "TRUE\n" and
    // /etc/nurv/vexa/pczkconf with sample("pczkconf").
    static void seed(const std::string &state, const std::vector<std::string> &families)
    {
        for (const std::string &f : families) {
            std::string upper = f;
            // toupper gets the char through unsigned char because passing a negative char value to
            // it is undefined.
            for (char &c : upper)
                c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
            write_upper(state, "/etc/nurv/vexa/" + upper, "TRUE\n");
            write_upper(state, "/etc/nurv/vexa/" + f + "conf", sample(f + "conf"));
        }
    }

    // Answers the rebuild question (and the relink's own) with yes and lets
    // the run end.
    static void rebuild_and_finish(Session &s)
    {
        // Timeouts are in milliseconds: 60 s for the driver to be generated and installed before
        // the first question, and 120 s for the kernel build before the last prompt.
        ASSERT_TRUE(s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 60000)) << s.text();
        s.type("y");
        ASSERT_TRUE(s.wait_text("Do you really want to rebuild the kernel now (y/n)? ", 10000)) << s.text();
        s.type("y");
        ASSERT_TRUE(s.wait_text("Press any key to continue: ", 120000)) << s.text();
        s.type(" ");
        // A failed ASSERT here only returns from this helper; the calling test keeps running its
        // later checks, which then fail on their own.
        ASSERT_TRUE(s.wait_exit(20000)) << s.text();
        EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();
    }
};

// Checks every node of /etc/.vexa.nodes: groups of two terminal nodes
// under /dev/term and two printer nodes under /dev, major of the driver.
const char *const NODE_CHECK =
    "M=$(awk '$1 == \"vexa\" { print $6 }' /etc/conf/cf.d/mdevice)\n"
    "n=0 bad=0\n"
    "while read name minor; do\n"
    "  if [ $((n % 4)) -lt 2 ]; then d=/dev/term; else d=/dev; fi\n"
    "  n=$((n + 1))\n"
    "  want=$(printf '%x:%x' $M $minor)\n"
    "  got=$(stat -c '%t:%T' $d/$name 2>/dev/null)\n"
    "  if [ ! -c $d/$name ] || [ \"$got\" != \"$want\" ]; then bad=$((bad + 1)); echo \"bad $d/$name $got $want\"; fi\n"
    "done </etc/.vexa.nodes\n"
    "echo \"nodes $n bad $bad\"\n";

TEST_F(BuildRun, RegeneratedDriverIsWhatTheKernelAndTheBootScriptSee)
{
    Options o;
    // Release 4.2 with two families seeded; the report below shows five boards.
    o.state_dir = fresh_state("build-regen");
    o.release = "4.2";
    seed(o.state_dir, {"vexa", "pczk"});
    Session s(o, {VEXAINST});
    rebuild_and_finish(s);

    std::string report;
    // Boots nothing: the built kernel is run inside the root with -report and prints what it was
    // configured with, captured into report.
    EXPECT_EQ(run_in_root(o.state_dir, {"/stand/unix", "-report"}, &report), 0) << report;
    std::string M = mdevice_major(o.state_dir, "vexa");
    // Later checks build strings from M and std::stoi(M) would throw on an empty string, so an
    // empty major ends the test here.
    ASSERT_FALSE(M.empty());
    // Each line only has to be found by has_line somewhere in the report. The channel count is the
    // sum of the board ports: 56 + 33 + 44 + 8 + 4 = 145, and sched 290 is 2 × 145, the same value
    // the tunable file holds below.
    for (const char *want : {
             "vexa: boards 5 channels 145",
             "vexa: sizes sched 290 fw 435 brd 4640 vpix 1015 chan 7395 vaddr 5 chbptr 5",
             "vexa: nscreen devices 0",
             "vexa: v86 hook yes",
             "vexa: board 1 type T_KZ|T_ISABUS ports 56 io 0x328 mem 0xd0000 altpin 0",
             "vexa: board 1 line 1 speed 14",
             "vexa: board 1 line 1 conc 1 ports 16 speed 14",
             "vexa: board 1 line 1 conc 2 ports 16 speed 14",
             "vexa: board 1 line 2 speed 22",
             "vexa: board 1 line 2 conc 1 ports 16 speed 10",
             "vexa: board 1 line 2 conc 2 ports 8 speed 22",
             "vexa: board 2 type T_PCLITE|T_ISABUS ports 33 io 0x324 mem 0xd4000 altpin 0",
             "vexa: board 2 no lines",
             "vexa: board 3 type T_VEX|T_PCIBUS ports 44 io 0x0 mem 0x0 altpin 0",
             "vexa: board 3 line 1 conc 1 ports 16 speed 74 modules 16,4",
             "vexa: board 3 line 2 conc 1 ports 8 speed 69",
             "vexa: board 4 type T_PCLITE|T_PCZK|T_ISABUS ports 8 io 0x104 mem 0xe0000 altpin 0",
             "vexa: board 5 type T_PCLITE|T_PCZK|T_PCIBUS ports 4 io 0x0 mem 0x0 altpin 0",
             "vexa: consistent",
         })
        EXPECT_TRUE(has_line(report, want)) << want << "\n" << report;
    // The major the kernel reports must match the one the device table assigned.
    EXPECT_TRUE(has_line(report, "vexa: major " + M)) << report;

    // The package as installed, and the files around it.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/conf/sdevice.d/vexa").value_or(""),
        "vexa\tY\t56\t0\t0\t0\t328\t32b\t00000\t00000\n"
        "vexa\tY\t33\t0\t0\t0\t324\t327\t00000\t00000\n"
        "vexa\tY\t44\t0\t0\t0\t0\t0\t00000\t00000\n"
        "vexa\tY\t8\t0\t0\t0\t104\t104\t00000\t00000\n"
        "vexa\tY\t4\t0\t0\t0\t0\t0\t00000\t00000\n");
    // The package is put together in the run's private directory.
    EXPECT_EQ(mask_build_dir(read_upper(o.state_dir, "/etc/nurv/vexa/vexalog").value_or("")),
        "BEGIN:\tvexa installation.\n\n"
        "\tcp /etc/nurv/vexa/Driver.o <build>/Driver.o\n"
        "\tCreating Space.c file...\n"
        "\tCreating Rc file...\n\n"
        "\tFinished Rc file...\n\n"
        "\tCreating Master and System files...\n");
    // Same 290 as the sched size in the kernel report.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/vexa/tunable").value_or(""), "290\n");
    // The download stub vex1 gets its own one-line System entry.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/conf/sdevice.d/vex1").value_or(""), "vex1\tY\t1\t0\t0\t0\t0\t0\t0\t0\n");
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/vexadl"));
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/rc0.d/K20vexa"));
    // Here the rebuild was answered yes and the log reads "0"; the runs below that answer no or
    // fail find "1".
    EXPECT_EQ(read_state_tmp(o.state_dir, "relink_log").value_or(""), "0\n");
    // A run without -e keeps vexaconf as it was.
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/vexa/vexaconf.bak"));

    // The boot script makes the listed nodes with the driver's major.
    std::string out;
    // The boot script is run from / as it would be at boot, and makes the nodes listed in
    // /etc/.vexa.nodes.
    EXPECT_EQ(run_in_root(o.state_dir, {"/bin/sh", "-c", "cd / && sh /etc/rc2.d/S22vexa"}, &out), 0) << out;
    // NODE_CHECK sends entries 0 and 1 of every group of four to /dev/term and entries 2 and 3 to
    // /dev, comparing the stat major:minor against the mdevice major. 580 nodes is 4 × 145
    // channels.
    EXPECT_EQ(run_in_root(o.state_dir, {"/bin/sh", "-c", NODE_CHECK}, &out), 0);
    EXPECT_TRUE(has_line(out, "nodes 580 bad 0")) << out;
    // Some nodes worked out by hand: board 2's third module g starts at port
    // 25 of the board, the 4k (PCI) is the fifth board.
    std::string stat;
    // The exit status is not checked here; the exact stat output compared at 150 covers it.
    run_in_root(o.state_dir,
        {"/bin/sh", "-c",
            "stat -c '%n %t:%T' /dev/term/a01m /dev/term/g01m /dev/prg09s /dev/term/r1A /dev/prr1a "
            "/dev/term/r2d"},
        &stat);
    // Six short lines with six hex majors fit in 512 bytes.
    char want[512];
    int m = std::stoi(M);
    // stat's %t and %T print major and minor in hex, so the major is formatted with %x and each
    // minor is written in hex.
    snprintf(want, sizeof want,
        "/dev/term/a01m %x:0\n/dev/term/g01m %x:460\n/dev/prg09s %x:483\n/dev/term/r1A %x:c00\n"
        "/dev/prr1a %x:c03\n/dev/term/r2d %x:100d\n",
        m, m, m, m, m, m);
    EXPECT_EQ(stat, want);
    // The push list has one tab-separated line for the driver's major, pushing ldterm.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/ap/vexapushlist").value_or(""), M + "\t-1\t0\tldterm\n");
}

// The MP release with three families: seven boards, and the newer Master and System forms.
TEST_F(BuildRun, SevenBoardsOfThreeFamiliesOnTheMultiprocessorRelease)
{
    Options o;
    o.state_dir = fresh_state("build-mp");
    o.release = "4.2MP";
    seed(o.state_dir, {"vexa", "corv", "wavx"});
    Session s(o, {VEXAINST});
    rebuild_and_finish(s);

    std::string report;
    EXPECT_EQ(run_in_root(o.state_dir, {"/stand/unix", "-report"}, &report), 0) << report;
    for (const char *want : {
             "vexa: boards 7 channels 181",
             "vexa: v86 hook no",
             "vexa: board 4 type T_CRZZ|T_ISABUS ports 16 io 0x300 mem 0xd0000 altpin 0",
             "vexa: board 5 type T_CRZZ|T_PCIBUS ports 8 io 0x0 mem 0x0 altpin 0",
             "vexa: board 6 type T_WVZZ|T_WV_PLUS|T_ISABUS ports 16 io 0x200 mem 0xd8000 altpin 0",
             "vexa: board 7 type T_WVZZ|T_WV_PLUS|T_MCBUS ports 8 io 0x0 mem 0xc8000 altpin 0",
             "vexa: consistent",
         })
        EXPECT_TRUE(has_line(report, want)) << want << "\n" << report;
    // No "note:" line may appear anywhere in the report.
    EXPECT_EQ(report.find("note:"), std::string::npos) << report;
    // The new Master form, as the device table took it in.
    std::string mdev = read_upper(o.state_dir, "/etc/conf/cf.d/mdevice").value_or("");
    // The vexa line's sixth field is the major, the same field NODE_CHECK reads with awk $6.
    EXPECT_NE(
        mdev.find("\nvexa\t-\thcS\tvexa\t0\t" + mdevice_major(o.state_dir, "vexa") + "\t0\t0\t-1\n"), std::string::npos)
        << mdev;
    std::string sys = read_upper(o.state_dir, "/etc/conf/sdevice.d/vexa").value_or("");
    // "$version 2\n" is exactly 11 characters, so substr(0, 11) checks the header. Entries on this
    // release carry an extra trailing -1 field.
    EXPECT_EQ(sys.substr(0, 11), "$version 2\n");
    EXPECT_NE(sys.find("vexa\tY\t8\t0\t0\t0\t0\t0\t00000\t00000\t-1\n"), std::string::npos) << sys;
}

TEST_F(BuildRun, WindowProgressLinesAndTheRebuildQuestion)
{
    // The same checks with and without -q, each in its own state directory so the runs cannot see
    // each other's files.
    for (bool quiet : {false, true}) {
        Options o;
        o.state_dir = fresh_state(quiet ? "build-window-q" : "build-window");
        seed(o.state_dir, {"vexa"});
        std::vector<std::string> argv = {VEXAINST};
        if (quiet)
            argv.push_back("-q");
        Session s(o, argv);
        const std::string prompt = "Do you want to rebuild the kernel now (y/n)? ";
        ASSERT_TRUE(s.wait_text(prompt, 60000)) << s.text();
        // Waits for output to settle so the rows read below are complete.
        s.wait_quiet();
        // The window spans rows 5 to 22, columns 7 to 72.
        std::string title = quiet ? " REMOVE DRIVER " : " Driver Install ";
        EXPECT_NE(s.row(5).find(title), std::string::npos) << s.text();
        if (quiet) {
            // region takes row, column, row count and width. Width 24 is the length of "Updating
            // system files...", so any extra text would fail the comparison.
            EXPECT_EQ(s.region(6, 9, 1, 24), "Updating system files...");
            EXPECT_EQ(s.region(7, 9, 1, static_cast<int>(prompt.size())), prompt);
            // A quiet run prints none of the "Creating ..." steps.
            EXPECT_FALSE(s.contains("Creating"));
        } else {
            EXPECT_EQ(s.region(6, 9, 1, 28), "Configuring device driver...");
            EXPECT_EQ(s.region(7, 9, 1, 24), "Creating Space.c file...");
            EXPECT_EQ(s.region(8, 9, 1, 19), "Creating Rc file...");
            EXPECT_EQ(s.region(9, 9, 1, 35), "Creating Master and System files...");
            // The prompt comes two rows after the last progress line, on row 11.
            EXPECT_EQ(s.region(11, 9, 1, static_cast<int>(prompt.size())), prompt);
        }
        // An answer other than y or n must ring the bell and leave the question standing.
        int bells = s.bell_count();
        s.type("x");
        s.wait_quiet();
        EXPECT_GT(s.bell_count(), bells);
        EXPECT_TRUE(s.contains(prompt));
        s.type("n");
        ASSERT_TRUE(s.wait_exit(20000)) << s.text();
        EXPECT_EQ(s.exit_status(), 0);
        // Answering no leaves "1" in the relink log.
        EXPECT_EQ(read_state_tmp(o.state_dir, "relink_log").value_or(""), "1\n");
        // No rebuild: the delivered kernel stays.
        EXPECT_FALSE(upper_exists(o.state_dir, "/stand/unix.old"));
    }
}

TEST_F(BuildRun, FailingDriverInstallationShowsItsLog)
{
    Options o;
    o.state_dir = fresh_state("build-fail");
    seed(o.state_dir, {"vexa"});
    // Replacing Driver.o with text makes the driver package fail to install.
    write_upper(o.state_dir, "/etc/nurv/vexa/Driver.o", "not an object file\n");
    Session s(o, {VEXAINST});
    ASSERT_TRUE(s.wait_text("Do you want to review the error log file (y/n)? ", 60000)) << s.text();
    EXPECT_TRUE(s.contains("There were errors encountered during the process."));
    s.type("y");
    // Answering y shows the log, and this line must be in it; q then leaves the viewer.
    ASSERT_TRUE(s.wait_text("Driver.o is not a relocatable object file", 10000)) << s.text();
    s.type("q");
    ASSERT_TRUE(s.wait_text("The driver could not be installed; the kernel is not rebuilt.", 20000)) << s.text();
    // After a failed install the rebuild question is never asked.
    EXPECT_FALSE(s.contains("Do you want to rebuild the kernel now"));
    s.type(" ");
    ASSERT_TRUE(s.wait_exit(20000)) << s.text();
    EXPECT_EQ(read_state_tmp(o.state_dir, "relink_log").value_or(""), "1\n");
    EXPECT_NE(read_upper(o.state_dir, "/etc/nurv/vexa/vexalog").value_or("").find("idinstall -a vexa failed"),
        std::string::npos);
    // The failed package leaves no Driver.o in pack.d.
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/vexa/Driver.o"));
    // The download stub got no space file of the failed driver.
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/vex1/space.c"));
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/conf/pack.d/vex1/Driver.o"));
}

// A driver that cannot be installed (idinstall fails halfway) leaves the
// installed one, the tunables raised for it and its state as they were.
TEST_F(BuildRun, FailedInstallationLeavesTheSystemAsItWas)
{
    // First run: a normal install with the rebuild declined. The inner block ends that Session
    // before the second run starts.
    Options o;
    o.state_dir = fresh_state("build-fail-restore");
    seed(o.state_dir, {"vexa"});
    {
        Session s(o, {VEXAINST});
        ASSERT_TRUE(s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 60000)) << s.text();
        s.type("n");
        ASSERT_TRUE(s.wait_exit(20000)) << s.text();
        ASSERT_EQ(s.exit_status(), 0) << s.stderr_text();
    }
    // The installed driver's nodes, as its boot script makes them.
    const std::string M = mdevice_major(o.state_dir, "vexa");
    // Makes the installed driver's nodes so the test can tell whether the failing run touches
    // them.
    ASSERT_EQ(run_in_root(o.state_dir, {"/bin/sh", "-c", "cd / && sh /etc/rc2.d/S22vexa"}), 0);
    const std::string node_check = "stat -c '%t:%T' /dev/term/a01m /dev/pra01s";
    std::string nodes;
    run_in_root(o.state_dir, {"/bin/sh", "-c", node_check}, &nodes);
    ASSERT_FALSE(nodes.empty());
    const char *const kept[] = {"/etc/conf/cf.d/mdevice", "/etc/conf/cf.d/mtune", "/etc/conf/cf.d/stune",
        "/etc/nurv/vexa/tunable", "/etc/conf/sdevice.d/vexa", "/etc/conf/pack.d/vexa/space.c", "/etc/.vexa.nodes",
        "/etc/rc2.d/S22vexa"};
    std::vector<std::string> before;
    for (const char *path : kept)
        before.push_back(read_upper(o.state_dir, path).value_or("<none>"));
    // Index 3 is the tunable file, which must exist for the comparison to mean anything.
    ASSERT_NE(before[3], "<none>");

    // More boards, more ports: the new driver would raise the tunables.
    seed(o.state_dir, {"pczk"});
    // Listing vexa in this file is what makes idinstall fail for that package in this run.
    write_upper(o.state_dir, "/etc/conf/idinstall.fail", "vexa\n");
    Session s(o, {VEXAINST});
    ASSERT_TRUE(s.wait_text("Do you want to review the error log file (y/n)? ", 60000)) << s.text();
    s.type("n");
    ASSERT_TRUE(s.wait_text("The driver could not be installed; the kernel is not rebuilt.", 20000)) << s.text();
    s.type(" ");
    ASSERT_TRUE(s.wait_exit(20000)) << s.text();
    // Unlike the test above, which does not check the exit status, a refused install here ends
    // with 1 and names the kept driver on stderr.
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_NE(s.stderr_text().find("the driver package could not be installed; the one installed before is kept."),
        std::string::npos)
        << s.stderr_text();
    // Compared by index with before, so kept and before must stay in the same order.
    for (size_t i = 0; i < before.size(); i++)
        EXPECT_EQ(read_upper(o.state_dir, kept[i]).value_or("<none>"), before[i]) << kept[i];
    EXPECT_EQ(mdevice_major(o.state_dir, "vexa"), M);
    std::string after;
    run_in_root(o.state_dir, {"/bin/sh", "-c", node_check}, &after);
    EXPECT_EQ(after, nodes);
    // The stub, a package of its own, was installed as usual.
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/conf/pack.d/vex1/Driver.o"));
    EXPECT_EQ(read_state_tmp(o.state_dir, "relink_log").value_or(""), "1\n");
}

TEST_F(BuildRun, MoreThanSevenBoardsAreRefused)
{
    Options o;
    o.state_dir = fresh_state("build-2big");
    // Nine boards in all, more than the seven the run accepts.
    seed(o.state_dir, {"vexa", "corv", "wavx", "pczk"});  // 3 + 2 + 2 + 2 boards
    Session s(o, {VEXAINST});
    // The refusal shows the vex2big info page; a space then ends the run.
    ASSERT_TRUE(s.wait_text("[/etc/nurv/text/info/vex2big]", 30000)) << s.text();
    s.type(" ");
    ASSERT_TRUE(s.wait_exit(20000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);
    // The refusal comes before Space.c is generated and before any package is made.
    EXPECT_FALSE(read_state_tmp(o.state_dir, "Space.c").has_value());
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/vexa"));
}

// A run that a check stops has changed nothing: the device nodes of the
// installed driver are still there.
TEST_F(BuildRun, ChecksThatStopTheRunComeBeforeTheNodesGo)
{
    // Each case has a name, a shell command that breaks one precondition, and a text expected on
    // stderr. An empty text matches any stderr, because find("") returns 0.
    const struct {
        const char *name, *break_it, *message;
    } cases[] = {
        {"siz", "rm /etc/nurv/vexa/vexa.siz", ""},
        {"cfd", "rm -rf /etc/conf/cf.d", "Can't access to /etc/conf/cf.d directory."},
        {"fit", "sed -i 's/^CHSIZE=.*/CHSIZE=2000000000/' /etc/nurv/vexa/vexa.siz",
            "The driver's tables cannot hold this configuration: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.state_dir = fresh_state(std::string("build-checks-") + c.name);
        seed(o.state_dir, {"vexa"});
        // The two hand-made character nodes must survive every failing run.
        ASSERT_EQ(
            run_in_root(o.state_dir,
                {"/bin/sh", "-c",
                    std::string("mkdir -p /dev/term && mknod /dev/term/a00m c 60 0 && mknod /dev/pra00s c 60 3 && ") +
                        c.break_it}),
            0);
        Session s(o, {VEXAINST});
        // No question is answered: each broken case has to end the run by itself within 60 s.
        ASSERT_TRUE(s.wait_exit(60000)) << s.text();
        EXPECT_EQ(s.exit_status(), 1);
        EXPECT_NE(s.stderr_text().find(c.message), std::string::npos) << s.stderr_text();
        std::string out;
        // Prints "kept" only if both nodes are still character devices.
        run_in_root(o.state_dir, {"/bin/sh", "-c", "test -c /dev/term/a00m && test -c /dev/pra00s && echo kept"}, &out);
        EXPECT_EQ(out, "kept\n");
        EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/vexa"));
    }
}

TEST_F(BuildRun, LinksPlantedInTmpAreNotWrittenThrough)
{
    Options o;
    o.state_dir = fresh_state("build-links");
    seed(o.state_dir, {"vexa"});
    fs::path tmp = fs::path(o.state_dir) / "tmp";
    fs::create_directories(tmp);
    // all plus the sticky bit gives mode 1777, the usual /tmp mode.
    fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
    write_upper(o.state_dir, "/etc/nurv/vexa/keep", "precious\n");
    // Every name links to the same file, and its contents must still be "precious" after the run.
    for (const char *name : {"Space.c", "Node", "Rc", "Master", "System", "Driver.o", "relink_log", "vexa.nodes"})
        fs::create_symlink("/etc/nurv/vexa/keep", tmp / name);
    // The link target does not exist, so any write through the link would create victim.
    fs::create_symlink("/etc/nurv/vexa/victim", tmp / "instlog");
    Session s(o, {VEXAINST});
    ASSERT_TRUE(s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 60000)) << s.text();
    s.type("n");
    ASSERT_TRUE(s.wait_exit(20000)) << s.text();
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/vexa/keep").value_or(""), "precious\n");
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/vexa/victim"));
    // The installation itself went through.
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/conf/pack.d/vexa/space.c"));
    EXPECT_EQ(read_state_tmp(o.state_dir, "relink_log").value_or(""), "1\n");
    // The node list's first terminal node has minor 0, as a01m does at 146.
    EXPECT_NE(read_upper(o.state_dir, "/etc/.vexa.nodes").value_or("").find("a01m 0\n"), std::string::npos);
}

// What another user can leave at a name in the root's /tmp.
enum class Plant { File, Link, Directory, Fifo };

// Puts KIND at STATE's /tmp/NAME, owned by uid 1000 as another user's would
// be; a file holds an entry of that user's own, with "planted" in it.
void plant(const std::string &state, const std::string &name, Plant kind)
{
    // The same 1777 /tmp as in the test above.
    fs::path tmp = fs::path(state) / "tmp";
    fs::create_directories(tmp);
    fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
    fs::path p = tmp / name;
    switch (kind) {
    case Plant::File:
        // Node gets a line shaped like a node-list entry and the other names a C declaration;
        // either way the word "planted" marks where it came from.
        std::ofstream(p) << (name == "Node" ? "vexa planted c 0\n" : "int planted;\n");
        // chmod, unlike the ofstream, is not affected by the umask, so the file ends up writable
        // by all.
        chmod(p.c_str(), 0666);
        break;
    case Plant::Link:
        fs::create_symlink("/etc/nurv/vexa/victim", p);
        break;
    case Plant::Directory:
        fs::create_directory(p);
        chmod(p.c_str(), 0777);
        break;
    case Plant::Fifo:
        // ASSERT_EQ in a void function returns from plant only; the test goes on with whatever was
        // planted.
        ASSERT_EQ(mkfifo(p.c_str(), 0666), 0);
        break;
    }
    // lchown changes the link itself rather than its target, so every kind, links included, ends
    // up owned by uid 1000.
    ASSERT_EQ(lchown(p.c_str(), 1000, 1000), 0);
}

// Every name in /tmp the package build, the log review and the tunables
// would use.
const char *const TMP_NAMES[] = {"Space.c", "Node", "Rc", "Master", "System", "Driver.o", "vexa.nodes", "vexa.rc",
    "instlog", "nurvlog", "tmpfile.svi", "tmpfile.nscr"};

// Nothing in the kernel configuration, the boot scripts or the node list
// came from another user, and the boot script is root's own file.
void expect_nothing_planted_installed(const std::string &state)
{
    // grep -rl prints the name of each file containing "planted". With none, the output is just
    // the stat line: a regular file owned by uid 0.
    std::string out;
    run_in_root(state,
        {"/bin/sh", "-c", "grep -rl planted /etc/conf /etc/rc2.d /etc/.vexa.nodes; stat -c '%F %u' /etc/rc2.d/S22vexa"},
        &out);
    EXPECT_EQ(out, "regular file 0\n");
    EXPECT_FALSE(upper_exists(state, "/etc/nurv/vexa/victim"));
}

TEST_F(BuildRun, FilesOtherUsersPlantInTmpNeverReachThePackage)
{
    // Each kind runs in a fresh state; the trace shows the enum's value, 0 for File through 3 for
    // Fifo.
    for (Plant kind : {Plant::File, Plant::Link, Plant::Directory, Plant::Fifo}) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)));
        Options o;
        o.state_dir = fresh_state("build-planted-" + std::to_string(static_cast<int>(kind)));
        seed(o.state_dir, {"vexa"});
        for (const char *name : TMP_NAMES)
            plant(o.state_dir, name, kind);
        Session s(o, {VEXAINST});
        ASSERT_TRUE(s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 60000)) << s.text();
        s.type("n");
        ASSERT_TRUE(s.wait_exit(20000)) << s.text();
        EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();
        // The run installed all the same, from its own files.
        EXPECT_TRUE(upper_exists(o.state_dir, "/etc/conf/pack.d/vexa/space.c"));
        EXPECT_NE(read_upper(o.state_dir, "/etc/.vexa.nodes").value_or("").find("a01m 0\n"), std::string::npos);
        // The installed boot script reads the major from the sixth mdevice field.
        EXPECT_NE(read_upper(o.state_dir, "/etc/rc2.d/S22vexa").value_or("").find("devmajor=$6"), std::string::npos);
        expect_nothing_planted_installed(o.state_dir);
        // What was planted is as it was, and the run's own directory went.
        for (const char *name : TMP_NAMES) {
            struct stat st;
            ASSERT_EQ(lstat((o.state_dir + "/tmp/" + name).c_str(), &st), 0) << name;
            EXPECT_EQ(st.st_uid, 1000u) << name;
        }
        // build_dirs_left must find no private build directory left behind.
        EXPECT_TRUE(build_dirs_left(o.state_dir).empty());
    }
}

// Another user re-creating the package names in /tmp in a loop while the
// run builds and installs its packages gets nothing of theirs in.
TEST_F(BuildRun, AnotherUserRacingForTheTmpNamesGetsNothingIn)
{
    Options o;
    o.state_dir = fresh_state("build-race");
    seed(o.state_dir, {"vexa"});
    // Uid 1000 replaces the package names again and again, for at most 5000 rounds or until
    // /tmp/stop appears.
    const std::string loop = "i=0; while [ ! -e /tmp/stop ] && [ $i -lt 5000 ]; do "
                             "for n in Space.c Node Master System Driver.o Rc vexa.rc vexa.nodes; do "
                             "rm -rf /tmp/$n 2>/dev/null; echo 'vexa planted c 0' >/tmp/$n 2>/dev/null; done; "
                             "i=$((i + 1)); done";
    // The loop runs in the background as uid 1000 while vexainst runs in the foreground. The
    // script then saves vexainst's status, makes /tmp/stop, waits for the loop and exits with the
    // saved status.
    const std::string script = "setpriv --reuid=1000 --regid=1000 --clear-groups /bin/sh -c \"$1\" & " +
        std::string(VEXAINST) + "; st=$?; : >/tmp/stop; wait; exit $st";
    // "sh" becomes $0 of the script and loop becomes $1, which the background shell runs.
    Session s(o, {"/bin/sh", "-c", script, "sh", loop});
    ASSERT_TRUE(s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 60000)) << s.text();
    s.type("n");
    ASSERT_TRUE(s.wait_exit(60000)) << s.text();
    EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();
    // The loop did run beside the installation.
    struct stat st;
    // Space.c still owned by uid 1000 at the end shows the loop did write there.
    ASSERT_EQ(lstat((o.state_dir + "/tmp/Space.c").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1000u);
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/conf/pack.d/vexa/space.c"));
    expect_nothing_planted_installed(o.state_dir);
}

TEST_F(BuildRun, PortFormValidationOffAndTheSystemFormKept)
{
    Options o;
    o.state_dir = fresh_state("build-form");
    seed(o.state_dir, {"vexa"});
    const std::string dir = "/usr/sadm/sysadm/menu/ports/port_quick/";
    // The valid= line is the port check that the run turns into a comment.
    const std::string form = "form=\"Quick Port Setup\"\nname=\"Port:\"\nvalid=`regex -v \"$F1\" '^tty[0-9]+$'`\n"
                             "invalidmsg=\"Not a port\"\n";
    write_upper(o.state_dir, dir + "Form.add", form);
    const std::string rewritten = "form=\"Quick Port Setup\"\nname=\"Port:\"\n"
                                  "#valid=`regex -v \"$F1\" '^tty[0-9]+$'`\ninvalidmsg=\"Not a port\"\n";
    // A second run must not take the rewritten form for the system's own.
    for (int i = 0; i < 2; i++) {
        Session s(o, {VEXAINST});
        ASSERT_TRUE(s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 60000)) << s.text();
        s.type("n");
        ASSERT_TRUE(s.wait_exit(20000)) << s.text();
        EXPECT_EQ(read_upper(o.state_dir, dir + "Form.add").value_or(""), rewritten) << i;
        EXPECT_EQ(read_upper(o.state_dir, dir + "Form.add.nurv").value_or(""), form) << i;
    }
}

// ------------------------------------------------------- screen multiplexer

TEST_F(BuildRun, MultiplexerInstalledBeforeTheDriver)
{
    Options o;
    o.state_dir = fresh_state("build-nscr");
    o.release = "4.2MP";
    seed(o.state_dir, {"vexa"});
    // A device-table directory: the newer package format keeps its lines.
    write_upper(o.state_dir, "/etc/conf/mdevice.d/.keep", "");
    // NSCR_PROBE is asked for 32 screen devices and to go on with the driver install.
    Session s(o, {NSCR_PROBE, "32", "install"});
    ASSERT_TRUE(s.wait_text("Please press any key to continue: ", 60000)) << s.text();
    EXPECT_EQ(s.region(6, 9, 1, 33), "Configuring nscr device driver...");
    EXPECT_EQ(s.region(7, 9, 1, 24), "Creating Space.c file...");
    EXPECT_EQ(s.region(11, 9, 1, 25), "Installing nscr driver...");
    EXPECT_EQ(s.region(12, 9, 1, 36), "Nscr driver configuration completed.");
    EXPECT_FALSE(s.contains("clone driver")) << s.text();
    s.type(" ");
    // After the multiplexer's prompt the run goes on to the driver install and the usual rebuild
    // questions.
    rebuild_and_finish(s);

    std::string report;
    EXPECT_EQ(run_in_root(o.state_dir, {"/stand/unix", "-report"}, &report), 0) << report;
    EXPECT_TRUE(has_line(report, "vexa: nscreen devices 32")) << report;
    EXPECT_TRUE(has_line(report, "vexa: consistent")) << report;
    // The array size follows the device count: 1184 is 37 × 32.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/conf/pack.d/nscr/space.c").value_or(""),
        "/*\n * Reserve space for nscreen data structures.\n */\n"
        "unsigned\tint\tnscr_pd[1184] = {0};\n"
        "unsigned\tint\tnscr_ndev = 32;\n");
    EXPECT_EQ(read_upper(o.state_dir, "/etc/conf/node.d/nscrm0").value_or(""), "clone\tnscrm0\tc\tnscr\n");
    std::string mdev = read_upper(o.state_dir, "/etc/conf/mdevice.d/vexa").value_or("");
    // rfind(prefix, 0) == 0 is a prefix test: the file must start with the version, interface,
    // entry and the dependency on nscr.
    EXPECT_EQ(mdev.rfind("$version 2\n$interface ddi 6mp\n$entry init\n$depend nscr\nvexa\tvexa\thcS\t0\t", 0), 0u)
        << mdev;
    std::string log = read_upper(o.state_dir, "/etc/nurv/nscr/nscrlog").value_or("");
    std::string head = "BEGIN:\tnscr installation\nCreating Space.c file...\nCreating Master file...\n"
                       "Creating System file...\nCreating Node file...\nInstalling nscr driver...finished.\n"
                       "END:\tnscr installation ";
    // Only the log's head up to "END:\tnscr installation " is compared; the rest of that line is
    // not checked.
    EXPECT_EQ(log.substr(0, head.size()), head);
    EXPECT_EQ(read_upper(o.state_dir, "/usr/include/sys/nvnscr.h").value_or("").find("nscr_ndev"), std::string::npos);
    // The driver's configuration kept for the next run.
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/nurv/vexa/vexaconf.bak"));
}

TEST_F(BuildRun, MultiplexerAndTheCloneDriver)
{
    // Clone driver configured out: warned, installed all the same.
    Options o;
    o.state_dir = fresh_state("build-nscr-clone");
    o.release = "4.2";
    // The clone entry is present but set to N, so it is configured out.
    write_upper(o.state_dir, "/etc/conf/sdevice.d/clone", "clone\tN\t1\t0\t0\t0\t0\t0\t0\t0\n");
    Session s(o, {NSCR_PROBE, "8"});
    ASSERT_TRUE(s.wait_text("Please press any key to continue: ", 60000)) << s.text();
    // Expected widths are the exact lengths of the three wrapped warning lines.
    EXPECT_EQ(s.region(7, 9, 1, 60), "The clone driver is not fully installed, the installation of");
    EXPECT_EQ(s.region(8, 9, 1, 62), "the nscr driver will procede, but the driver will not be fully");
    EXPECT_EQ(s.region(9, 9, 1, 46), "operational until the clone driver is enabled.");
    EXPECT_TRUE(s.contains("Nscr driver configuration completed."));
    s.type(" ");
    ASSERT_TRUE(s.wait_exit(20000)) << s.text();
    EXPECT_EQ(s.exit_status(), 0);
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/conf/pack.d/nscr/Driver.o"));

    // No clone driver at all: nothing is installed.
    Options p;
    p.state_dir = fresh_state("build-nscr-noclone");
    p.release = "4.2";
    // Removes every trace of the clone driver from the package, System, Node and device-table
    // files.
    ASSERT_EQ(run_in_root(p.state_dir,
                  {"/bin/sh", "-c",
                      "rm -rf /etc/conf/pack.d/clone /etc/conf/sdevice.d/clone "
                      "/etc/conf/node.d/clone && sed -i '/^clone/d' /etc/conf/cf.d/mdevice"}),
        0);
    Session t(p, {NSCR_PROBE, "8"});
    ASSERT_TRUE(t.wait_text("Please press any key to continue: ", 60000)) << t.text();
    // Wider than the window's inside on 80 columns: broken at a blank.
    EXPECT_EQ(t.region(7, 9, 1, 63), "The clone driver is necessary for the installation of this     ");
    EXPECT_EQ(t.region(8, 9, 1, 8), "driver. ");
    EXPECT_EQ(t.region(9, 9, 1, 41), "The nscr device driver will not be added.");
    // Column 72 of rows 7 to 9 must still show the box's right border (U+2502), so the long text
    // did not spill over it.
    EXPECT_TRUE(t.region(7, 72, 3, 1) == "\u2502\n\u2502\n\u2502") << t.text();
    t.type(" ");
    ASSERT_TRUE(t.wait_exit(20000)) << t.text();
    EXPECT_EQ(t.exit_status(), 0);
    // Without a clone driver no nscr package and no nscr log are made.
    EXPECT_FALSE(upper_exists(p.state_dir, "/etc/conf/pack.d/nscr"));
    EXPECT_FALSE(upper_exists(p.state_dir, "/etc/nurv/nscr/nscrlog"));
}

TEST_F(BuildRun, FailingMultiplexerInstallationReturnsToTheDialogue)
{
    Options o;
    o.state_dir = fresh_state("build-nscr-fail");
    // A text file as the multiplexer's object makes its installation fail.
    write_upper(o.state_dir, "/etc/nurv/nscr/nscrDriver.o", "broken\n");
    Session s(o, {NSCR_PROBE, "16", "install"});
    ASSERT_TRUE(s.wait_text("Do you want to review the error log file (y/n)? ", 60000)) << s.text();
    s.type("n");
    ASSERT_TRUE(s.wait_exit(20000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);  // and the driver installation did not follow
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/node.d/nscrm0"));
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/vexa"));
    std::string log = read_upper(o.state_dir, "/etc/nurv/nscr/nscrlog").value_or("");
    // A failed run never writes "finished." to the nscr log.
    EXPECT_EQ(log.find("finished."), std::string::npos) << log;
}

}  // namespace
