// The ways out of vexainst that are not the normal end: a fatal error and a
// signal while a driver tool runs, and a configuration file system that is
// full. The terminal must come back and nothing stored may be lost.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "screen_harness.h"

using namespace screentest;

namespace {

const char CONF[] = "/etc/nurv/vexa/vexaconf";
const char ZVM[] = "config_begin\nboard\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D8000\n\tstatus Yes\n"
                   "\tmodule ports\n\t\tnports 16\n\t\tid a\n"
                   "ttyname tty\ncuname cu\nprname pr\naltpin 0\nconfig_end\n";

// xterm's alternate screen: curses enters it at start and leaves it in endwin.
const std::string ENTER_ALT = "\x1b[?1049h";
const std::string LEAVE_ALT = "\x1b[?1049l";

bool terminal_given_back(const Session &s)
{
    const std::string &b = s.bytes();
    size_t enter = b.rfind(ENTER_ALT), leave = b.rfind(LEAVE_ALT);
    return enter != std::string::npos && leave != std::string::npos && leave > enter;
}

// The program itself: the one child of the root's launcher.
pid_t program_pid(pid_t launcher)
{
    std::string path = "/proc/" + std::to_string(launcher) + "/task/" + std::to_string(launcher) + "/children";
    std::ifstream in(path);
    pid_t pid = 0;
    in >> pid;
    return pid;
}

class Exits : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!is_root())
            GTEST_SKIP() << "runs vexainst in an emulated root (needs root)";
    }
};

TEST_F(Exits, FatalErrorWhileInstallingGivesTheTerminalBack)
{
    Options o;
    o.state_dir = fresh_state("exit-fatal");
    ASSERT_EQ(run_in_root(o.state_dir, {"/bin/rm", "-rf", "/etc/conf/cf.d"}), 0);
    Session s(o, {VEXAINST, "-q"});
    ASSERT_TRUE(s.wait_exit(60000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_NE(s.stderr_text().find("Can't access to /etc/conf/cf.d directory."), std::string::npos) << s.stderr_text();
    EXPECT_TRUE(terminal_given_back(s));
}

TEST_F(Exits, SignalWhileAToolRunsGivesTheTerminalBack)
{
    Options o;
    o.state_dir = fresh_state("exit-signal");
    // an idinstall that hangs until it is looked at
    write_upper(o.state_dir, "/etc/conf/bin/idinstall", "#!/bin/sh\n: > /tmp/idinstall.running\nsleep 30\n");
    ASSERT_EQ(run_in_root(o.state_dir, {"/bin/chmod", "755", "/etc/conf/bin/idinstall"}), 0);
    Session s(o, {VEXAINST, "-q"});
    for (int i = 0; i < 600 && !read_state_tmp(o.state_dir, "idinstall.running"); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(read_state_tmp(o.state_dir, "idinstall.running")) << s.text();
    s.wait_quiet(200, 2000);
    pid_t pid = program_pid(s.pid());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(s.wait_exit(20000)) << s.text();
    EXPECT_NE(s.exit_status(), 0);
    EXPECT_TRUE(terminal_given_back(s));
    // The package being put together went with the program.
    EXPECT_TRUE(build_dirs_left(o.state_dir).empty());
}

TEST_F(Exits, FullFileSystemKeepsTheConfigurationFile)
{
    Options o;
    o.state_dir = fresh_state("exit-full");
    write_upper(o.state_dir, CONF, ZVM);
    write_upper(o.state_dir, "/etc/nurv/vexa/VEXA", "TRUE\n");
    // /etc/nurv/vexa on a small file system with no room left; what the run
    // leaves there is copied to /tmp before it goes.
    const std::string script = "d=/etc/nurv/vexa; cp -a $d /tmp/vexa.orig || exit 9; "
                               "mount -t tmpfs -o size=$(( $(du -sk $d | cut -f1) + 64 ))k tmpfs $d || exit 9; "
                               "cp -a /tmp/vexa.orig/. $d/ || exit 9; "
                               "dd if=/dev/zero of=$d/fill bs=1k >/dev/null 2>&1; "
                               "\"$@\"; st=$?; cp $d/vexaconf /tmp/vexaconf.after; ls $d > /tmp/vexa.list; exit $st";
    Session s(o, {"/bin/sh", "-c", script, "sh", VEXAINST, "-e", "-i"});
    ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
    s.wait_quiet(400, 20000);
    s.key(Key::F5);
    ASSERT_TRUE(s.wait_text("Module Configuration", 20000)) << s.text();
    s.wait_quiet(400, 20000);
    s.key(Key::F5);
    ASSERT_TRUE(s.wait_text("Nscreen/Altpin", 20000)) << s.text();
    s.wait_quiet(400, 20000);
    s.type(" ");  // no multiplexer
    s.wait_quiet(400, 20000);
    s.key(Key::F5);
    ASSERT_TRUE(s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 60000)) << s.text();
    s.type("n");
    ASSERT_TRUE(s.wait_exit(30000)) << s.text();

    EXPECT_EQ(s.exit_status(), 1) << s.stderr_text();
    EXPECT_NE(s.stderr_text().find("the configuration was not saved (/etc/nurv/vexa/vexaconf.bak: No space left on "
                                   "device); /etc/nurv/vexa/vexaconf is unchanged."),
        std::string::npos)
        << s.stderr_text();
    // The other files of the full directory are named with the reason too.
    EXPECT_NE(
        s.stderr_text().find("vexainst: /etc/nurv/vexa/tunable: No space left on device; the file was left as it was."),
        std::string::npos)
        << s.stderr_text();
    EXPECT_EQ(read_state_tmp(o.state_dir, "vexaconf.after").value_or("<none>"), ZVM);
    std::string list = read_state_tmp(o.state_dir, "vexa.list").value_or("");
    EXPECT_EQ(list.find("vexaconf.bak"), std::string::npos) << list;
    EXPECT_TRUE(terminal_given_back(s));
}

// Through the Zvm dialogue to the installation; the board's I/O address is
// changed so that the file the run saves differs from the one it read.
// Returns when the last key has been sent. NSCR_KEY: a Space on the options
// screen (no multiplexer on a first run; a later run starts from the last
// choice).
void zvm_dialogue_to_install(Session &s, bool nscr_key = true)
{
    ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
    s.wait_quiet(400, 20000);
    s.key(Key::Down, 2);  // the I/O address
    s.type(" ");
    s.wait_quiet(400, 20000);
    s.key(Key::F5);
    ASSERT_TRUE(s.wait_text("Module Configuration", 20000)) << s.text();
    s.wait_quiet(400, 20000);
    s.key(Key::F5);
    ASSERT_TRUE(s.wait_text("Nscreen/Altpin", 20000)) << s.text();
    s.wait_quiet(400, 20000);
    if (nscr_key) {
        s.type(" ");  // no multiplexer
        s.wait_quiet(400, 20000);
    }
    s.key(Key::F5);
}

TEST_F(Exits, KilledAtAnyMomentLeavesTheOldOrTheNewConfiguration)
{
    const std::string rebuild = "Do you want to rebuild the kernel now (y/n)? ";
    // One whole run gives the new file and how long the run takes from the
    // answer (the file is saved then) to its end.
    std::string saved;
    std::chrono::milliseconds to_end{};
    {
        Options o;
        o.state_dir = fresh_state("exit-kill-whole");
        write_upper(o.state_dir, CONF, ZVM);
        Session s(o, {VEXAINST, "-e", "-i"});
        zvm_dialogue_to_install(s);
        ASSERT_TRUE(s.wait_text(rebuild, 60000)) << s.text();
        auto start = std::chrono::steady_clock::now();
        s.type("n");
        ASSERT_TRUE(s.wait_exit(30000)) << s.text();
        to_end = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        saved = read_upper(o.state_dir, CONF).value_or("");
        ASSERT_NE(saved, ZVM) << "the run saved nothing new";
    }
    bool saw_old = false, saw_new = false;
    for (int k = 0; k <= 8; k++) {
        auto delay = to_end * k / 8;
        SCOPED_TRACE("killed " + std::to_string(delay.count()) + " ms after the answer");
        Options o;
        o.state_dir = fresh_state("exit-kill-" + std::to_string(k));
        write_upper(o.state_dir, CONF, ZVM);
        Session s(o, {VEXAINST, "-e", "-i"});
        zvm_dialogue_to_install(s);
        ASSERT_TRUE(s.wait_text(rebuild, 60000)) << s.text();
        pid_t pid = program_pid(s.pid());
        ASSERT_GT(pid, 0);
        s.type("n");
        std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
        s.wait_exit(10000);
        std::string now = read_upper(o.state_dir, CONF).value_or("<none>");
        EXPECT_TRUE(now == ZVM || now == saved) << now;
        (now == saved ? saw_new : saw_old) = true;
    }
    // The kills fell before and after the save.
    EXPECT_TRUE(saw_old);
    EXPECT_TRUE(saw_new);
}

TEST_F(Exits, FailedDriverInstallationKeepsTheOldDriverAndTheConfiguration)
{
    Options o;
    o.state_dir = fresh_state("exit-idinstall-fail");
    write_upper(o.state_dir, CONF, ZVM);
    {
        Session s(o, {VEXAINST, "-e", "-i"});
        zvm_dialogue_to_install(s);
        ASSERT_TRUE(s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 60000)) << s.text();
        s.type("n");
        ASSERT_TRUE(s.wait_exit(30000)) << s.text();
        ASSERT_EQ(s.exit_status(), 0) << s.stderr_text();
    }
    const char *const installed[] = {CONF, "/etc/conf/cf.d/mdevice", "/etc/conf/sdevice.d/vexa",
        "/etc/conf/pack.d/vexa/space.c", "/etc/conf/pack.d/vexa/Driver.o", "/etc/rc2.d/S22vexa", "/etc/.vexa.nodes"};
    std::vector<std::string> before;
    for (const char *path : installed)
        before.push_back(read_upper(o.state_dir, path).value_or("<none>"));
    ASSERT_EQ(before[3].find("<none>"), std::string::npos);

    // The next installation fails halfway, after idinstall made the package
    // directory and the device table line.
    write_upper(o.state_dir, "/etc/conf/idinstall.fail", "vexa\n");
    Session s(o, {VEXAINST, "-e", "-i"});
    zvm_dialogue_to_install(s, false);
    ASSERT_TRUE(s.wait_text("Do you want to review the error log file (y/n)? ", 60000)) << s.text();
    s.type("n");
    ASSERT_TRUE(s.wait_text("The driver could not be installed; the kernel is not rebuilt.", 30000)) << s.text();
    s.type(" ");
    ASSERT_TRUE(s.wait_exit(30000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_NE(s.stderr_text().find("the configuration was not saved (the driver package could not be installed); "
                                   "/etc/nurv/vexa/vexaconf is unchanged."),
        std::string::npos)
        << s.stderr_text();
    for (size_t i = 0; i < before.size(); i++)
        EXPECT_EQ(read_upper(o.state_dir, installed[i]).value_or("<none>"), before[i]) << installed[i];
}

// ---------------------------------------------------------- on a screen

const char EMPTY[] = "config_begin\nttyname tty\ncuname cu\nprname pr\naltpin 0\nconfig_end\n";

Options board_screen_root(const std::string &name)
{
    Options o;
    o.state_dir = fresh_state(name);
    write_upper(o.state_dir, CONF, EMPTY);
    return o;
}

TEST_F(Exits, KeyboardSignalsAreKeys)
{
    Options o = board_screen_root("exit-keys");
    Session s(o, {VEXAINST, "-e", "-i"});
    ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
    s.wait_quiet(300, 5000);
    s.send("\x1c");  // Ctrl-\ .
    s.send("\x03");  // Ctrl-C
    s.send("\x1a");  // Ctrl-Z
    s.wait_quiet(300, 5000);
    EXPECT_FALSE(s.exited()) << s.exit_status();
    EXPECT_TRUE(s.contains("Board Configuration")) << s.text();
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit(10000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_TRUE(terminal_given_back(s));
}

TEST_F(Exits, SignalOnAScreenGivesTheTerminalBack)
{
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(sig));
        Options o = board_screen_root("exit-sig-" + std::to_string(sig));
        Session s(o, {VEXAINST, "-e", "-i"});
        ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
        s.wait_quiet(300, 5000);
        pid_t pid = program_pid(s.pid());
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, sig), 0);
        ASSERT_TRUE(s.wait_exit(10000)) << s.text();
        EXPECT_TRUE(terminal_given_back(s));
        // the file the run started from is untouched
        EXPECT_EQ(read_upper(o.state_dir, CONF).value_or(""), EMPTY);
    }
}

TEST_F(Exits, StopGivesTheTerminalBackAndContinuingRepaints)
{
    Options o = board_screen_root("exit-stop");
    Session s(o, {VEXAINST, "-e", "-i"});
    ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
    s.wait_quiet(300, 5000);
    const std::string before = s.text();
    pid_t pid = program_pid(s.pid());
    ASSERT_GT(pid, 0);

    // The harness's session has no job control, so the kernel does not
    // really stop the program: it gives the terminal back and goes on at
    // once, as it would after SIGCONT.
    s.mark();
    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    s.wait_quiet(400, 5000);
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    s.wait_quiet(400, 5000);
    const std::string since = s.bytes_since_mark();
    size_t left = since.find(LEAVE_ALT);
    ASSERT_NE(left, std::string::npos) << "not given back before stopping";
    EXPECT_NE(since.find(ENTER_ALT, left), std::string::npos) << "not taken again after";
    EXPECT_EQ(s.text(), before);

    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit(10000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_TRUE(terminal_given_back(s));
}

TEST_F(Exits, StandardInputNotATerminalEndsAtOnce)
{
    Options o = board_screen_root("exit-notty");
    std::string out;
    run_in_root(o.state_dir,
        {"/bin/sh", "-c", std::string("timeout 20 ") + VEXAINST + " -e -i </dev/null 2>&1; echo status $?"}, &out);
    EXPECT_NE(out.find("Standard input is not a terminal."), std::string::npos) << out;
    EXPECT_NE(out.find("status 1"), std::string::npos) << out;
    EXPECT_LT(out.size(), 4096u);
}

TEST_F(Exits, ResizedTerminalGetsTheScreenBack)
{
    Options o = board_screen_root("exit-resize");
    Session s(o, {VEXAINST, "-e", "-i"});
    ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
    s.wait_quiet(300, 5000);
    s.key(Key::Down, 2);
    s.type(" ");
    ASSERT_TRUE(s.wait_text("I/O Address:  0x118")) << s.text();
    s.wait_quiet(300, 5000);
    const std::string before = s.text();

    s.resize(20, 60);
    ASSERT_TRUE(s.wait_text("Please make the terminal at least 80 columns by 24 lines.")) << s.text();
    s.type("x");  // nothing to type into: dropped
    s.resize(24, 80);
    s.wait_quiet(400, 5000);
    EXPECT_EQ(s.text(), before);

    // a help page stays up through a size change and goes with a key
    s.key(Key::F1);
    s.wait_quiet(400, 5000);
    const std::string help = s.region(0, 0, 24, 80);
    ASSERT_NE(s.text(), before);
    s.resize(30, 100);
    s.wait_quiet(400, 5000);
    EXPECT_EQ(s.region(0, 0, 24, 80), help);
    s.resize(24, 80);
    s.wait_quiet(400, 5000);
    s.type(" ");
    s.wait_quiet(400, 5000);
    EXPECT_EQ(s.text(), before);
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit(10000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);
}

TEST_F(Exits, SecondRunStopsBeforeTouchingAnything)
{
    Options o = board_screen_root("exit-twice");
    const std::string script = std::string(VEXAINST) + " -e -i </dev/tty & first=$!; sleep 2; " + VEXAINST +
        " -r 2>/tmp/second.err; echo $? >/tmp/second.status; wait $first";
    Session s(o, {"/bin/sh", "-c", script});
    ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
    for (int i = 0; i < 100 && !read_state_tmp(o.state_dir, "second.status"); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(read_state_tmp(o.state_dir, "second.status").value_or(""), "1\n");
    EXPECT_EQ(read_state_tmp(o.state_dir, "second.err").value_or(""),
        "vexainst: another installation program is running; try again when it has finished.\n");
    // the second run's option would have written its family's marker
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/vexa/PCZK"));
    s.wait_quiet(300, 5000);
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit(10000)) << s.text();

    // the lock went with the first run
    std::string out;
    run_in_root(o.state_dir, {"/bin/sh", "-c", std::string(VEXAINST) + " -e -i </dev/null 2>&1"}, &out);
    EXPECT_NE(out.find("Standard input is not a terminal."), std::string::npos) << out;
}

TEST_F(Exits, EveryProgramWaitsItsTurnAndAKilledRunFreesTheLock)
{
    Options o = board_screen_root("exit-lock-all");
    write_upper(o.state_dir, "/etc/nurv/vexa/VEXA", "TRUE\n");
    write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf", sample("pczzconf"));
    const std::string script = std::string(VEXAINST) +
        " -e -i </dev/tty & echo $! >/tmp/first.pid; sleep 2; "
        "pmczzinst -p 2>/tmp/pmczz.err; echo $? >/tmp/pmczz.status; "
        "vexarmv -e 2>/tmp/rmv.err; echo $? >/tmp/rmv.status; wait";
    Session s(o, {"/bin/sh", "-c", script});
    ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
    for (int i = 0; i < 100 && !read_state_tmp(o.state_dir, "rmv.status"); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const char *p : {"pmczzinst", "vexarmv"}) {
        const std::string name = std::string(p) == "pmczzinst" ? "pmczz" : "rmv";
        EXPECT_EQ(read_state_tmp(o.state_dir, name + ".status").value_or(""), "1\n") << p;
        EXPECT_EQ(read_state_tmp(o.state_dir, name + ".err").value_or(""),
            std::string(p) + ": another installation program is running; try again when it has finished.\n");
    }
    // Neither touched anything: the removal would have taken the marker
    // first, the second family's run would have kept its configuration.
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/nurv/vexa/VEXA"));
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/pczz/pczzconf.bak"));
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/pcz1"));

    // Killed outright, the first run leaves no lock behind.
    pid_t first = std::stoi(read_state_tmp(o.state_dir, "first.pid").value_or("0"));
    ASSERT_GT(first, 0);
    ASSERT_EQ(kill(first, SIGKILL), 0);
    ASSERT_TRUE(s.wait_exit(10000)) << s.text();
    std::string out;
    run_in_root(o.state_dir, {"/bin/sh", "-c", "vexarmv -e </dev/null 2>&1"}, &out);
    EXPECT_EQ(out.find("another installation program"), std::string::npos) << out;
    EXPECT_NE(out.find("Standard input is not a terminal."), std::string::npos) << out;
}

}  // namespace
