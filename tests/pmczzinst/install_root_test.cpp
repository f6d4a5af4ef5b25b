// The steps after an accepted dialogue in the emulated root: the npa stub
// and the driver installed, the kernel rebuilt, and the built kernel and the
// boot script asked what they took in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "screen_harness.h"

using namespace screentest;
namespace fs = std::filesystem;

namespace {

std::string host_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every test here runs the program inside an emulated root, so the whole fixture is skipped for
// non-root users.
class PmczzInstallRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!is_root())
            GTEST_SKIP() << "runs in an emulated root (needs root)";
    }

    // The stub's key, the rebuild question and the relink's own.
    static void finish_with_rebuild(Session &s, bool rebuild)
    {
        // The prompts are awaited in the order the program shows them: the stub's completion and
        // key, then the rebuild question. With "y", a second confirmation follows, then the
        // relink's own key. With "n", the program goes straight to exit.
        ASSERT_TRUE(s.wait_text("NPA stub driver configuration completed.", 60000)) << s.text();
        ASSERT_TRUE(s.wait_text("Please press any key to continue: ", 5000)) << s.text();
        s.type(" ");
        ASSERT_TRUE(s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 60000)) << s.text();
        s.type(rebuild ? "y" : "n");
        if (rebuild) {
            ASSERT_TRUE(s.wait_text("Do you really want to rebuild the kernel now (y/n)? ", 10000)) << s.text();
            s.type("y");
            ASSERT_TRUE(s.wait_text("Press any key to continue: ", 120000)) << s.text();
            s.type(" ");
        }
        ASSERT_TRUE(s.wait_exit(20000)) << s.text();
        // Zero is required only after the last prompt has been answered; an earlier exit would
        // fail the waits above.
        EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();
    }
};

TEST_F(PmczzInstallRun, TwoBoardsInstalledBuiltAndTheirNodesMade)
{
    Options o;
    // Each test gets its own state directory, so files written by one run never leak into another.
    o.state_dir = fresh_state("pmczz-pczz");
    o.release = "4.2";
    const std::string conf = sample("pczzconf");
    write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf", conf);
    // The letter "p" selects the pczz family. No device count is given, so no screen multiplexer
    // is installed and the stub is the first step shown.
    Session s(o, {PMCZZ_PROBE, "p"});
    ASSERT_TRUE(s.wait_text("Configuring a stub driver for npa ...", 30000)) << s.text();
    finish_with_rebuild(s, true);

    std::string report;
    // The rebuilt kernel's -report mode describes the tables it was linked with. Exit 0 means they
    // agree.
    EXPECT_EQ(run_in_root(o.state_dir, {"/stand/unix", "-report"}, &report), 0) << report;
    // The major number is read from the mdevice entry; the report lines and the device node checks
    // below both depend on it.
    const std::string M = mdevice_major(o.state_dir, "pczz");
    ASSERT_FALSE(M.empty());
    for (const std::string &want : {
             // Boards of 8 and 16 ports give 24 channels. The sched table is twice the channel
             // total, 48, which the inconsistency check below confirms with 20 channels expecting
             // 40.
             std::string("pczz: boards 2 channels 24"),
             "pczz: major " + M,
             std::string("pczz: sizes sched 48 fw 72 brd 64 vpix 336 chan 1224 vaddr 2 chbptr 2"),
             std::string("pczz: nscreen devices 0"),
             std::string("pczz: v86 hook yes"),
             std::string("pczz: board 1 ports 8 io 0x200 mem 0xd0000 altpin 0"),
             std::string("pczz: board 2 ports 16 io 0x300 mem 0xe0000 altpin 0"),
             std::string("pczz: consistent"),
             "pcz1: npa stub major " + mdevice_major(o.state_dir, "pcz1") + " units 128",
         })
        EXPECT_TRUE(has_line(report, want)) << want << "\n" << report;

    // Each board gets its own sdevice line, carrying its io address (200, then 300) in two
    // columns.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/conf/sdevice.d/pczz").value_or(""),
        "pczz\tY\t48\t0\t0\t0\t200\t200\t0\t0\n"
        "pczz\tY\t48\t0\t0\t0\t300\t300\t0\t0\n");
    // The stub gets a node file but no space.c of its own.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/conf/node.d/pcz1").value_or(""), "pcz1 pczzdl c 0\n");
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/pcz1/space.c"));
    // mask_build_dir replaces the temporary build directory with <build>, so the log can be
    // compared exactly.
    EXPECT_EQ(mask_build_dir(read_upper(o.state_dir, "/etc/nurv/pczz/pczzlog").value_or("")),
        "BEGIN:\tNurv Z* installation.\n\n"
        "\tcp /etc/nurv/pczz/Driver.o <build>/Driver.o\n"
        "\tCreating Space.c file...\n"
        "\tCreating Master file...\n"
        "\tCreating System file...\n\n"
        "\tCreating Rc file...\n\n"
        "\tFinished Rc file...\n\n"
        "\tConfiguring Nurv Z* driver into the system...finished.\n\n"
        "END:\tNurv Z* installation.\n");
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/pczz/npalog").value_or(""),
        "BEGIN:\tNurv Z* installation\nCreating Master file...\nCreating System file...\n"
        "Test if pcz1 driver is configured to the system.\nCreating Node file...\n"
        "Installing pcz1 driver...finished.\nEND: npa installation\n");
    // The tunable file holds 48, the same figure the report gives for the sched table.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/pczz/tunable").value_or(""), "48\n");
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/rc0.d/K20pczz"));
    EXPECT_NE(read_upper(o.state_dir, "/usr/include/sys/nvnscr.h").value_or("").find("#define NSCR_PCZZ \\\n"),
        std::string::npos);
    // The relink log records 0 here and 1 in the failed-driver run below.
    EXPECT_EQ(read_state_tmp(o.state_dir, "relink_log").value_or(""), "0\n");
    // The configuration went through the backup; the sample is already in
    // the written layout.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/pczz/pczzconf.bak").value_or(""), conf);
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/pczz/pczzconf").value_or(""), conf);

    // The boot script makes four nodes a port, 64 minors a board.
    std::string out;
    // The rc2 start script is run inside the root from /, as boot would run it.
    EXPECT_EQ(run_in_root(o.state_dir, {"/bin/sh", "-c", "cd / && sh /etc/rc2.d/S22pczz"}, &out), 0) << out;
    run_in_root(o.state_dir,
        {"/bin/sh", "-c",
            "stat -c '%n %t:%T' /dev/term/i1A /dev/term/i1a /dev/prI1a /dev/pri1a /dev/term/i1h /dev/pri2p "
            "/dev/term/i2A; ls /dev/term | grep -c '^i'; ls /dev | grep -c '^pr[iI]'"},
        &out);
    // stat's %t prints the major in hex, so the decimal major from mdevice is converted and
    // formatted with %x.
    int m = std::stoi(M);
    char want[512];
    // Each port has four nodes with consecutive minors, and each board has 64. Board 1 port a
    // gives minors 0–3. Port h, index 7, second node: 7×4+1 = 29 = 0x1d. Board 2 port p: 64+15×4+3
    // = 127 = 0x7f. Board 2 starts at 64 = 0x40. The 24 ports give 48 term nodes and 48 pr nodes.
    snprintf(want, sizeof want,
        "/dev/term/i1A %x:0\n/dev/term/i1a %x:1\n/dev/prI1a %x:2\n/dev/pri1a %x:3\n/dev/term/i1h %x:1d\n"
        "/dev/pri2p %x:7f\n/dev/term/i2A %x:40\n48\n48\n",
        m, m, m, m, m, m, m);
    EXPECT_EQ(out, want);
    EXPECT_EQ(read_upper(o.state_dir, "/etc/ap/pczzpushlist").value_or(""), M + "\t-1\t0\tldterm\n");

    // A space file whose tables disagree is reported so by the kernel.
    EXPECT_EQ(run_in_root(o.state_dir,
                  {"/bin/sh", "-c",
                      "sed -i -e 's/pczz_tot_chan = 24/pczz_tot_chan = 20/' -e 's/{0x200, 0x300, }/{0x200, }/' "
                      "/etc/conf/pack.d/pczz/space.c && /etc/conf/bin/idbuild >/dev/null && /stand/unix -report"},
                  &report),
        1)
        << report;
    // Board 2's io shows as "-" because its port entry was removed. The three error lines are what
    // "3 inconsistencies" counts.
    for (const char *want : {
             "pczz: error: pczz_port has 1 entries, expected 2",
             "pczz: error: pczzsched has 48 entries, expected 40",
             "pczz: board 2 ports 16 io - mem 0xe0000 altpin 0",
             "pczz: error: channel total 20, boards sum to 24",
             "pczz: 3 inconsistencies",
         })
        EXPECT_TRUE(has_line(report, want)) << want << "\n" << report;
}

TEST_F(PmczzInstallRun, MicroChannelBoardsOnTheMultiprocessorRelease)
{
    Options o;
    o.state_dir = fresh_state("pmczz-mczz");
    o.release = "4.2MP";
    o.bus = Bus::MicroChannel;
    // The mczz package as its installation lays it in.
    write_upper(o.state_dir, "/etc/nurv/mczz/Driver.o", host_file(std::string(TOOLS_BIN) + "/mczzDriver.o"));
    write_upper(o.state_dir, "/etc/nurv/mczz/stubDriver.o", host_file(std::string(TOOLS_BIN) + "/mcz1stub.o"));
    write_upper(o.state_dir, "/etc/nurv/mczz/mczz.siz", "BDSIZE=128\nCHSIZE=204\nBSSIZE=256\nFWSIZE=12\n");
    write_upper(o.state_dir, "/etc/nurv/mczz/mczzconf", sample("mczzconf"));
    // With the screen multiplexer, installed first.
    Session s(o, {PMCZZ_PROBE, "m", "4"});
    ASSERT_TRUE(s.wait_text("Nscr driver configuration completed.", 60000)) << s.text();
    ASSERT_TRUE(s.wait_text("Please press any key to continue: ", 5000)) << s.text();
    s.type(" ");
    finish_with_rebuild(s, true);

    std::string report;
    EXPECT_EQ(run_in_root(o.state_dir, {"/stand/unix", "-report"}, &report), 0) << report;
    // Substring search is used because some expected lines, such as the nscr major, end before a
    // number this test does not know.
    for (const char *want : {
             "mczz: boards 2 channels 10",
             "mczz: sizes sched 20 fw 30 brd 64 vpix 140 chan 510 vaddr 2 chbptr 2",
             "mczz: v86 hook no",
             "mczz: nscreen devices 4",
             "nscr: devices 4 major",
             "mczz: board 1 ports 8 io 0x0 mem 0x0 altpin 1",
             "mczz: board 2 ports 2 io 0x0 mem 0x0 altpin 1",
             "mczz: consistent",
             "mcz1: npa stub major",
         })
        EXPECT_NE(report.find(want), std::string::npos) << want << "\n" << report;
    // Unlike the pczz run, this sdevice file starts with a "$version 2" header and ends each line
    // with an extra -1 column. The io columns are 0.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/conf/sdevice.d/mczz").value_or(""),
        "$version 2\n"
        "mczz\tY\t20\t0\t0\t0\t0\t0\t0\t0\t-1\n"
        "mczz\tY\t20\t0\t0\t0\t0\t0\t0\t0\t-1\n");
    // The multiplexer defines its variables itself.
    EXPECT_NE(read_upper(o.state_dir, "/usr/include/sys/nvnscr.h").value_or("").find("#define NSCR_MCZZ\n"),
        std::string::npos);
    EXPECT_NE(read_upper(o.state_dir, "/etc/conf/pack.d/mczz/space.c").value_or("").find("NSCR_MCZZ \n\n"),
        std::string::npos);
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/rc2.d/S22mczz"));
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/mczz/mczzconf").value_or(""), sample("mczzconf"));
}

TEST_F(PmczzInstallRun, FailedDriverInstallationKeepsTheBootScriptOut)
{
    Options o;
    o.state_dir = fresh_state("pmczz-fail");
    const std::string old = "config_begin board Nurv_8j io 0x200 mem 0x0D0000 config_end\n";
    write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf", old);
    // A Driver.o that is not an object file makes the driver installation step fail.
    write_upper(o.state_dir, "/etc/nurv/pczz/Driver.o", "not an object file\n");
    Session s(o, {PMCZZ_PROBE, "p"});
    // The failure first shows its own key prompt, then offers the error log.
    ASSERT_TRUE(s.wait_text("Please press any key to continue: ", 60000)) << s.text();
    s.type(" ");
    ASSERT_TRUE(s.wait_text("Do you want to review the error log file (y/n)? ", 60000)) << s.text();
    s.type("n");
    // A kernel built now would lack the driver: no rebuild is offered.
    const std::string refused = "The driver could not be installed; the kernel is not rebuilt.";
    ASSERT_TRUE(s.wait_text(refused, 60000)) << s.text();
    // The screen must be settled before reading regions, since the last step line is painted after
    // the refusal text appears.
    s.wait_quiet();
    // The window spans rows 5 to 20 (screen lines - 8), one line a step.
    EXPECT_EQ(s.region(6, 9, 1, 36), "Configuring Nurv Z* device driver...");
    EXPECT_EQ(s.region(7, 9, 1, 24), "Creating Space.c file...");
    EXPECT_EQ(s.region(8, 9, 1, 23), "Creating Master file...");
    EXPECT_EQ(s.region(9, 9, 1, 23), "Creating System file...");
    EXPECT_EQ(s.region(10, 9, 1, 19), "Creating Rc file...");
    EXPECT_EQ(s.region(11, 9, 1, 28), "Installing Nurv Z* driver...");
    EXPECT_EQ(s.region(12, 9, 1, static_cast<int>(refused.size())), refused);
    // The window's bottom-left corner is at row 20, column 7.
    EXPECT_EQ(s.cell(20, 7).text, "└") << s.text();
    EXPECT_FALSE(s.contains("Do you want to rebuild the kernel now"));
    s.type(" ");
    ASSERT_TRUE(s.wait_exit(20000)) << s.text();
    // A failed driver install exits with 1, even though the dialogue itself completed.
    EXPECT_EQ(s.exit_status(), 1);
    // The start script and the driver package are absent, but the rc0 kill script exists: it is
    // written before the install step that failed.
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/rc2.d/S22pczz"));
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/pczz"));
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/rc0.d/K20pczz"));
    EXPECT_EQ(read_state_tmp(o.state_dir, "relink_log").value_or(""), "1\n");
    // The driver's log records the failure.
    EXPECT_NE(read_upper(o.state_dir, "/etc/nurv/pczz/pczzlog").value_or("").find("failed"), std::string::npos);
    // The configuration of the driver that is not installed stays out.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/pczz/pczzconf").value_or(""), old);
}

TEST_F(PmczzInstallRun, MissingSizeFileEndsTheRunBeforeAnyPackage)
{
    Options o;
    o.state_dir = fresh_state("pmczz-nosiz");
    const std::string old = "config_begin board Nurv_8j io 0x200 mem 0x0D0000 config_end\n";
    write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf", old);
    // The size file is removed inside the root, so the run sees the package without it.
    run_in_root(o.state_dir, {"/bin/rm", "/etc/nurv/pczz/pczz.siz"});
    Session s(o, {PMCZZ_PROBE, "p"});
    // No prompt is answered; the run must end on its own.
    ASSERT_TRUE(s.wait_exit(60000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);
    // Checked before the stub, the driver or the file was touched.
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/pcz1"));
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/pczz"));
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/pczz/pczzconf").value_or(""), old);
    // No backup is made either, so the configuration write was never reached.
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/pczz/pczzconf.bak"));
}

TEST_F(PmczzInstallRun, FilesOtherUsersPlantInTmpNeverReachThePackages)
{
    Options o;
    o.state_dir = fresh_state("pmczz-planted");
    write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf", sample("pczzconf"));
    fs::path tmp = fs::path(o.state_dir) / "tmp";
    fs::create_directories(tmp);
    // The directory is world-writable with the sticky bit set, like a shared /tmp.
    fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
    // Every name the multiplexer, the stub and the driver would use, each
    // kind of file another user can leave there in turn.
    const char *const names[] = {"Space.c", "Node", "Rc", "Master", "System", "Driver.o", "pczz.rc", "instlog",
        "nurvlog", "tmpfile.svi", "tmpfile.nscr"};
    // Names take the four kinds in turn by i % 4: regular file, symlink, directory, FIFO. Space.c
    // is a file, Node a symlink, Rc a directory, Master a FIFO, and so on through the list.
    int i = 0;
    for (const char *name : names) {
        fs::path p = tmp / name;
        switch (i++ % 4) {
        case 0:
            std::ofstream(p) << (std::string(name) == "Node" ? "pcz1 planted c 0\n" : "int planted;\n");
            break;
        case 1:
            // Every symlink points at the same path in the package directory, which must still not
            // exist after the run.
            fs::create_symlink("/etc/nurv/pczz/victim", p);
            break;
        case 2:
            fs::create_directory(p);
            break;
        default:
            // A FIFO makes an open for reading block until a writer appears.
            ASSERT_EQ(mkfifo(p.c_str(), 0666), 0);
        }
        // lchown changes the owner of the link itself, not its target, so every planted name
        // belongs to uid 1000.
        ASSERT_EQ(lchown(p.c_str(), 1000, 1000), 0);
    }
    // The pczz family with eight multiplexer devices, so the multiplexer, stub and driver each use
    // their temporary names.
    Session s(o, {PMCZZ_PROBE, "p", "8"});
    ASSERT_TRUE(s.wait_text("Nscr driver configuration completed.", 60000)) << s.text();
    s.type(" ");
    // No rebuild is needed; only the packages written in pack.d are checked.
    finish_with_rebuild(s, false);

    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/conf/pack.d/nscr/space.c"));
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/conf/pack.d/pcz1/Driver.o"));
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/conf/pack.d/pczz/space.c"));
    std::string out;
    // If grep finds no planted content in /etc/conf or rc2.d, its output is empty. What remains is
    // the stat line: the start script must be a regular file owned by uid 0.
    run_in_root(o.state_dir,
        {"/bin/sh", "-c", "grep -rl planted /etc/conf /etc/rc2.d; stat -c '%F %u' /etc/rc2.d/S22pczz"}, &out);
    EXPECT_EQ(out, "regular file 0\n");
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/pczz/victim"));
    // Every build directory the run made must have been removed.
    EXPECT_TRUE(build_dirs_left(o.state_dir).empty());
}

TEST_F(PmczzInstallRun, SiblingFamiliesOnlyRewriteTheirFile)
{
    Options o;
    o.state_dir = fresh_state("pmczz-wavx");
    // Not yet in the written layout: the run rewrites it.
    write_upper(o.state_dir, "/etc/nurv/vexa/wavxconf", "config_begin board Nurv_Wavelet_8 io 0x1a0 config_end\n");
    Session s(o, {PMCZZ_PROBE, "s"});
    ASSERT_TRUE(s.wait_exit(30000)) << s.text();
    EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();
    // The written layout puts each keyword on its own line, indents with tabs and writes the hex
    // address in upper case.
    const std::string written = "config_begin\nboard\tNurv_Wavelet_8\n\tio 0x1A0\nconfig_end\n";
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/vexa/wavxconf").value_or(""), written);
    // The backup holds the rewritten text, not the one-line original.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/vexa/wavxconf.bak").value_or(""), written);
    // "s" selects wavx, which only rewrites its file; no driver or stub package is built.
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/pczz"));
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/pcz1"));

    // Unreadable and unparsable files end the run before anything is done.
    Options p;
    p.state_dir = fresh_state("pmczz-nofile");
    // With no pczk file in this root, "r" fails to open it: status 1, and stderr names the path.
    Session t(p, {PMCZZ_PROBE, "r"});
    ASSERT_TRUE(t.wait_exit(20000));
    EXPECT_EQ(t.exit_status(), 1);
    EXPECT_NE(t.stderr_text().find("/etc/nurv/vexa/pczkconf"), std::string::npos) << t.stderr_text();
    write_upper(p.state_dir, "/etc/nurv/vexa/corvconf", "config_begin\nnports 8\n");
    Session u(p, {PMCZZ_PROBE, "a"});
    ASSERT_TRUE(u.wait_exit(20000));
    EXPECT_EQ(u.exit_status(), 2);
    EXPECT_NE(u.stderr_text().find("parse, line 2: nports only valid for concentrators or modules"), std::string::npos)
        << u.stderr_text();
}

}  // namespace
