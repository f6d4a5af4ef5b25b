// Whole vexarmv runs in the emulated root: families installed by vexainst
// (or a package laid in by hand where only the removal matters) are taken
// out again, and what is left is checked: package, scripts, markers, port
// monitor services, printers, tunables and the rebuilt kernel's report.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "screen_harness.h"

using namespace screentest;

namespace {

// Directory holding the family markers, configuration files, printer files, the removal log and
// the tunable state file.
const char DIR_[] = "/etc/nurv/vexa/";
// A one-board configuration for seed_package. After a sibling family is removed, the regenerated
// driver is built from it alone, and removal leaves it untouched.
const char ZVM[] = "config_begin\nboard\tNurv_Zvm_(ISA)\n\tio 0x104\n\tmem 0x000D8000\n\tstatus Yes\n"
                   "\tmodule ports\n\t\tnports 16\n\t\tid a\n"
                   "ttyname tty\ncuname cu\nprname pr\naltpin 0\nconfig_end\n";
// Prompts are matched exactly, trailing space included, so answer waits until the whole question
// is drawn.
const std::string REALLY = "Do you really want to remove all Nurv VEXA boards (y/n)? ";
const std::string REBUILD = "Do you want to rebuild the kernel now (y/n)? ";
const std::string NSCR_Q = "Do you wish to remove NurvScreen devices also (y/n)? ";

// xterm's alternate screen: curses enters it at start and leaves it in endwin.
bool terminal_given_back(const Session &s)
{
    // The last enter must be followed by a later leave, so a program that enters the screen again
    // after leaving it fails the check.
    const std::string &b = s.bytes();
    size_t enter = b.rfind("\x1b[?1049h"), leave = b.rfind("\x1b[?1049l");
    return enter != std::string::npos && leave != std::string::npos && leave > enter;
}

std::string in_root(const std::string &state, const std::string &script)
{
    // Runs the script under /bin/sh inside the root and returns its standard output; the exit
    // status is ignored.
    std::string out;
    run_in_root(state, {"/bin/sh", "-c", script}, &out);
    return out;
}

// Which of the paths exist inside the root (a whiteout in the upper layer
// is a deletion, so the layer itself cannot say).
std::map<std::string, bool> present(const std::string &state, const std::vector<std::string> &paths)
{
    // Paths are wrapped in single quotes, so none may contain one. Each path gets one test line
    // printing 1 or 0, so the output lines follow the order of paths.
    std::string script;
    for (const std::string &p : paths)
        script += "if [ -e '" + p + "' ]; then echo 1; else echo 0; fi\n";
    std::istringstream in(in_root(state, script));
    std::map<std::string, bool> out;
    std::string l;
    for (const std::string &p : paths)
        out[p] = std::getline(in, l) && l == "1";
    return out;
}

// One printer group of a printer file: the fourth line names it.
std::string printer_group(const std::string &name) { return "p\n/dev/x\nd\n" + name + ",\ne\nf\ng\n"; }

void add_service(const std::string &state, const std::string &pmtag, const std::string &svc, const std::string &dev)
{
    // Registers a login service on /dev/term/<dev> under the given port monitor tag; a failing
    // pmadm fails the test.
    std::string cmd = "/usr/sbin/pmadm -a -p " + pmtag + " -s " + svc + " -i root -v 1 -f u -m '/dev/term/" + dev +
        " - - /usr/bin/login - 9600 ldterm login: - tvi925 y' -y 'Nurv port'";
    ASSERT_EQ(run_in_root(state, {"/bin/sh", "-c", cmd}), 0) << cmd;
}

std::string services(const std::string &state)
{
    // Lists the service tags, which are the third column of pmadm -l after its header, sorted and
    // joined with a trailing space, e.g. "00s r1as ".
    return in_root(state, "/usr/sbin/pmadm -l | awk 'NR > 1 { print $3 }' | sort | tr '\\n' ' '");
}

// Each test builds its own state directory with fresh_state and seeds files into the root's upper
// layer with write_upper. It then drives vexarmv through a Session and checks what is left in the
// root.
class Removals : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The emulated root can only be run as root, so the tests skip otherwise.
        if (!is_root())
            GTEST_SKIP() << "runs vexarmv in an emulated root (needs root)";
    }

    static void seed_family(const std::string &state, const std::string &family, const std::string &conf)
    {
        // The marker is the family name in upper case: vexa gives /etc/nurv/vexa/VEXA holding
        // TRUE, next to the configuration file vexaconf.
        std::string marker = family;
        for (char &c : marker)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        write_upper(state, DIR_ + marker, "TRUE\n");
        write_upper(state, DIR_ + family + "conf", conf);
    }

    // The vexa package and its scripts as an installation leaves them,
    // without building anything.
    static void seed_package(const std::string &state)
    {
        seed_family(state, "vexa", ZVM);
        // Writes what the vexa package leaves behind: the kernel package and system entry, the
        // start and stop scripts and a tunable state of 32.
        write_upper(state, "/etc/conf/pack.d/vexa/space.c", "#define NSCREEN 0\n");
        write_upper(state, "/etc/conf/sdevice.d/vexa", "vexa\tY\t1\t0\t0\t0\t0\t0\t00000\t00000\n");
        for (const char *f :
            {"/etc/rc2.d/S22vexa", "/etc/rc2.d/S21vex1", "/etc/rc0.d/K20vexa", "/etc/rc2.d/S81pcuvexa"})
            write_upper(state, f, "exit 0\n");
        write_upper(state, "/etc/nurv/vexa/tunable", "32\n");
    }

    static void seed_nscr(const std::string &state)
    {
        // Lays in the multiplexer's kernel package, node file and device node, so that removal can
        // offer to take it out as well.
        write_upper(state, "/etc/conf/pack.d/nscr/space.c", "unsigned int nscr_ndev = 4;\n");
        write_upper(state, "/etc/conf/node.d/nscrm0", "clone\tnscrm0\tc\tnscr\n");
        ASSERT_EQ(run_in_root(state, {"/bin/mknod", "/dev/nscrm0", "c", "60", "0"}), 0);
    }

    static void answer(Session &s, const std::string &question, const char *key)
    {
        // Waits up to 60 seconds for the whole question, then for the screen to settle, so the key
        // is read by this prompt and not by an earlier one.
        ASSERT_TRUE(s.wait_text(question, 60000)) << question << "\n" << s.text();
        s.wait_quiet();
        s.type(key);
    }

    // The rebuild question, the relink's own, the log review: all yes.
    static void rebuild(Session &s)
    {
        // Each answer waits for its own question, so a missing or reordered question fails at that
        // step.
        answer(s, REBUILD, "y");
        answer(s, "Do you really want to rebuild the kernel now (y/n)? ", "y");
        answer(s, "Press any key to continue: ", " ");
    }

    static void ends_with(Session &s, int status)
    {
        // Every run must exit within the limit, with the given status, and leave the alternate
        // screen.
        ASSERT_TRUE(s.wait_exit(60000)) << s.text();
        EXPECT_EQ(s.exit_status(), status) << s.stderr_text() << "\n" << s.text();
        EXPECT_TRUE(terminal_given_back(s));
    }
};

TEST_F(Removals, OneOfTwoFamiliesThenTheLast)
{
    Options o;
    o.state_dir = fresh_state("rmv-two");
    const std::string &st = o.state_dir;
    // Both families are configured from sample files and installed by vexainst, which builds one
    // kernel for both.
    seed_family(st, "vexa", sample("vexaconf"));
    seed_family(st, "pczk", sample("pczkconf"));
    {
        Session s(o, {VEXAINST});
        rebuild(s);
        ends_with(s, 0);
    }
    // What the port set-up and the printer set-up would have made.
    add_service(st, "ttymon3", "a01m", "a01m");
    add_service(st, "ttymon3", "c02s", "c02s");
    add_service(st, "ttymon3", "r1as", "r1as");
    add_service(st, "ttymon1", "00s", "00s");
    for (const char *p : {"pra01", "prr1a"})
        ASSERT_EQ(run_in_root(st, {"/usr/lib/lpadmin", "-p", p, "-v", std::string("/dev/") + p}), 0);
    // In Kz1.prnt a group with a blank name follows pra01; the file is still removed as a whole.
    write_upper(st, "/etc/nurv/vexa/Kz1.prnt", printer_group("pra01") + printer_group("        "));
    write_upper(st, "/etc/nurv/vexa/Kz1.conf", "x\n");
    write_upper(st, "/etc/nurv/vexa/PCZK1.prnt", printer_group("prr1a"));
    write_upper(st, "/etc/rc2.d/S81pcuvexa", "exit 0\n");
    write_upper(st, "/etc/rc2.d/S81pcupczk", "exit 0\n");

    {
        Session s(o, {VEXARMV, "-e"});
        ASSERT_TRUE(s.wait_text(REALLY, 20000)) << s.text();
        // The title row and the window heading name the family chosen by -e.
        EXPECT_NE(s.row(1).find("VEXA Removal Program Version 2.7.0"), std::string::npos) << s.text();
        EXPECT_NE(s.row(5).find(" VEXA Removal "), std::string::npos) << s.text();
        s.wait_quiet();
        // A key other than y or n rings the bell and keeps the question open; y then goes ahead.
        int bells = s.bell_count();
        s.type("x");
        s.wait_quiet();
        EXPECT_GT(s.bell_count(), bells);
        s.type("y");
        // The package puts the driver back for the PC/Zk boards.
        rebuild(s);
        ends_with(s, 0);
        // No multiplexer was laid into this root, so its question never appears.
        EXPECT_FALSE(s.contains(NSCR_Q));
    }
    std::map<std::string, bool> p = present(st,
        {"/etc/nurv/vexa/VEXA", "/etc/nurv/vexa/PCZK", "/etc/rc2.d/S81pcuvexa", "/etc/rc2.d/S81pcupczk",
            "/etc/lp/printers/pra01", "/etc/lp/printers/prr1a", "/etc/nurv/vexa/Kz1.prnt", "/etc/nurv/vexa/Kz1.conf",
            "/etc/nurv/vexa/PCZK1.prnt", "/etc/conf/pack.d/vexa", "/etc/rc2.d/S22vexa", "/etc/nurv/vexa/vexaconf"});
    EXPECT_FALSE(p["/etc/nurv/vexa/VEXA"]);
    EXPECT_TRUE(p["/etc/nurv/vexa/PCZK"]);
    EXPECT_FALSE(p["/etc/rc2.d/S81pcuvexa"]);
    EXPECT_TRUE(p["/etc/rc2.d/S81pcupczk"]);
    EXPECT_FALSE(p["/etc/lp/printers/pra01"]);
    EXPECT_TRUE(p["/etc/lp/printers/prr1a"]);
    EXPECT_FALSE(p["/etc/nurv/vexa/Kz1.prnt"]);
    EXPECT_FALSE(p["/etc/nurv/vexa/Kz1.conf"]);
    EXPECT_TRUE(p["/etc/nurv/vexa/PCZK1.prnt"]);
    // Removing one of two families takes the package out and puts it back for the other, so the
    // package, its scripts and the configuration files exist again. Only the family's marker,
    // start script, printers and printer files are gone.
    EXPECT_TRUE(p["/etc/conf/pack.d/vexa"]);  // put back
    EXPECT_TRUE(p["/etc/rc2.d/S22vexa"]);
    EXPECT_TRUE(p["/etc/nurv/vexa/vexaconf"]);  // configuration files stay
    EXPECT_EQ(services(st), "00s r1as ");
    EXPECT_EQ(read_upper(st, "/etc/nurv/vexa/rmvlog").value_or(""),
        "Removing vexa device driver from the system...\nRemoving vex1 device driver from the system...\n");
    // The tunable state is rewritten for the boards that remain.
    EXPECT_EQ(read_upper(st, "/etc/nurv/vexa/tunable").value_or(""), "24\n");
    std::string report;
    run_in_root(st, {"/stand/unix", "-report"}, &report);
    // The rebuilt kernel reports two boards with 12 channels, and VEXA board 3 is no longer
    // listed.
    EXPECT_TRUE(has_line(report, "vexa: boards 2 channels 12")) << report;
    EXPECT_TRUE(has_line(report, "vexa: board 1 type T_PCLITE|T_PCZK|T_ISABUS ports 8 io 0x104 mem 0xe0000 altpin 0"))
        << report;
    EXPECT_FALSE(has_line(report, "vexa: board 3 type T_VEX|T_PCIBUS ports 44 io 0x0 mem 0x0 altpin 0")) << report;

    // The last family: no driver is put back, the kernel is rebuilt without it.
    {
        // -r selects the PC/Zk family; as the last family, its removal itself asks for a new
        // kernel.
        Session s(o, {VEXARMV, "-r"});
        answer(s, "Do you really want to remove all Nurv PC/Zk boards (y/n)? ", "y");
        ASSERT_TRUE(s.wait_text(REBUILD, 60000)) << s.text();
        EXPECT_TRUE(s.contains("You must create a new kernel to effect the driver"));
        EXPECT_TRUE(s.contains("change you specified."));
        EXPECT_NE(s.row(5).find(" PC/Zk Removal "), std::string::npos) << s.text();
        rebuild(s);
        ends_with(s, 0);
    }
    p = present(st,
        {"/etc/nurv/vexa/PCZK", "/etc/conf/pack.d/vexa", "/etc/conf/pack.d/vex1", "/etc/rc2.d/S22vexa",
            "/etc/rc2.d/S21vex1", "/etc/rc0.d/K20vexa", "/etc/lp/printers/prr1a", "/etc/rc2.d/S81pcupczk"});
    for (const auto &[path, there] : p)
        EXPECT_FALSE(there) << path;
    EXPECT_EQ(services(st), "00s ");
    // With no boards left, the tunable state falls to 0 and the rebuilt kernel's report no longer
    // mentions vexa.
    EXPECT_EQ(read_upper(st, "/etc/nurv/vexa/tunable").value_or(""), "0\n");
    EXPECT_EQ(read_state_tmp(st, "relink_log").value_or(""), "0\n");
    run_in_root(st, {"/stand/unix", "-report"}, &report);
    EXPECT_EQ(report.find("vexa"), std::string::npos) << report;
}

TEST_F(Removals, SiblingFamilyLeavesTheOthersPrintersAndServices)
{
    Options o;
    o.state_dir = fresh_state("rmv-sibling");
    const std::string &st = o.state_dir;
    // The VEXA package is laid in by hand, and Wavelet is added beside it with only a marker and
    // configuration file.
    seed_package(st);
    seed_family(st, "wavx", sample("wavxconf"));
    add_service(st, "ttymon3", "a01m", "a01m");
    add_service(st, "ttymon3", "s3am", "s3am");
    for (const char *p : {"pra01", "prs3a"})
        ASSERT_EQ(run_in_root(st, {"/usr/lib/lpadmin", "-p", p, "-v", std::string("/dev/") + p}), 0);
    write_upper(st, "/etc/nurv/vexa/Kz1.prnt", printer_group("pra01"));
    write_upper(st, "/etc/nurv/vexa/WAVX1.prnt", printer_group("prs3a"));
    write_upper(st, "/etc/rc2.d/S81pcuwavx", "exit 0\n");

    // -s selects the Wavelet family.
    Session s(o, {VEXARMV, "-s"});
    answer(s, "Do you really want to remove all Nurv Wavelet boards (y/n)? ", "y");
    // No kernel question of its own: the package's script puts the driver
    // back for the VEXA boards and asks.
    answer(s, REBUILD, "n");
    ends_with(s, 0);
    EXPECT_FALSE(s.contains("You must create a new kernel"));

    std::map<std::string, bool> p = present(st,
        {"/etc/nurv/vexa/WAVX", "/etc/nurv/vexa/VEXA", "/etc/rc2.d/S81pcuwavx", "/etc/rc2.d/S81pcuvexa",
            "/etc/lp/printers/pra01", "/etc/lp/printers/prs3a", "/etc/nurv/vexa/Kz1.prnt"});
    EXPECT_FALSE(p["/etc/nurv/vexa/WAVX"]);
    EXPECT_FALSE(p["/etc/rc2.d/S81pcuwavx"]);
    EXPECT_FALSE(p["/etc/lp/printers/prs3a"]);
    EXPECT_TRUE(p["/etc/nurv/vexa/VEXA"]);
    EXPECT_TRUE(p["/etc/rc2.d/S81pcuvexa"]);
    EXPECT_TRUE(p["/etc/lp/printers/pra01"]);
    EXPECT_TRUE(p["/etc/nurv/vexa/Kz1.prnt"]);
    // Only the Wavelet service s3am is removed; a01m stays with the VEXA board.
    EXPECT_EQ(services(st), "a01m ");
    // The driver as put back (regenerated, not the one laid in) holds the
    // Zvm board alone.
    EXPECT_EQ(
        read_upper(st, "/etc/conf/sdevice.d/vexa").value_or(""), "vexa\tY\t16\t0\t0\t0\t104\t107\t00000\t00000\n");
    // The tunable state is unchanged at 32.
    EXPECT_EQ(read_upper(st, "/etc/nurv/vexa/tunable").value_or(""), "32\n");
}

TEST_F(Removals, LastFamilyWithoutRebuildAndTheMultiplexer)
{
    // yes and no to the multiplexer question; with another serial driver
    // that uses the multiplexer the question is not asked.
    enum { Yes, No, Shared };
    // Each case uses a fresh root, so the three runs do not see one another's removals.
    for (int c : {Yes, No, Shared}) {
        Options o;
        o.state_dir = fresh_state("rmv-nscr-" + std::to_string(c));
        const std::string &st = o.state_dir;
        seed_package(st);
        seed_nscr(st);
        if (c == Shared)
            write_upper(st, "/etc/conf/pack.d/pczz/space.c", "\n");
        Session s(o, {VEXARMV, "-e"});
        answer(s, REALLY, "y");
        if (c != Shared) {
            ASSERT_TRUE(s.wait_text(NSCR_Q, 20000)) << s.text();
            EXPECT_TRUE(s.contains("Removing NurvScreen devices will affect ALL Nurv drivers."));
            // The multiplexer's node file is still there while the question
            // is open (read from the layer: the root is in use).
            EXPECT_EQ(read_upper(st, "/etc/conf/node.d/nscrm0").value_or(""), "clone\tnscrm0\tc\tnscr\n");
            s.wait_quiet();
            s.type(c == Yes ? "y" : "n");
        }
        ASSERT_TRUE(s.wait_text(REBUILD, 60000)) << s.text();
        EXPECT_EQ(s.contains(NSCR_Q), c != Shared) << c;
        if (c == Shared) {
            // One message a row from the window's row 1 (screen row 6, column
            // 7); "Please wait..." two rows further on.
            const char *rows[] = {REALLY.c_str(), "Begin to remove VEXA device driver...", "", "Please wait...",
                "Removing device driver from the system...", "You must create a new kernel to effect the driver",
                "change you specified.", REBUILD.c_str()};
            // Each row's 60 columns are compared with trailing spaces trimmed on both sides; an
            // empty string stands for a blank row.
            for (int r = 0; r < 8; r++) {
                std::string want = rows[r];
                while (!want.empty() && want.back() == ' ')
                    want.pop_back();
                std::string got = s.region(6 + r, 7, 1, 60);
                // For an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so
                // the whole row is erased.
                got.erase(got.find_last_not_of(' ') + 1);
                EXPECT_EQ(got, want) << "row " << r + 1 << "\n" << s.text();
            }
        }
        answer(s, REBUILD, "n");
        ends_with(s, 0);
        // Only Yes removes the multiplexer: its package, node file and device node go, the removal
        // log names it, and the header loses the NSCR_VEXA define.
        bool gone = c == Yes;
        std::map<std::string, bool> p = present(st,
            {"/etc/conf/pack.d/nscr", "/etc/conf/node.d/nscrm0", "/dev/nscrm0", "/etc/conf/pack.d/vexa",
                "/etc/rc2.d/S22vexa", "/etc/rc2.d/S21vex1", "/etc/rc0.d/K20vexa", "/etc/nurv/vexa/VEXA",
                "/etc/rc2.d/S81pcuvexa"});
        EXPECT_EQ(p["/etc/conf/pack.d/nscr"], !gone) << c;
        EXPECT_EQ(p["/etc/conf/node.d/nscrm0"], !gone) << c;
        EXPECT_EQ(p["/dev/nscrm0"], !gone) << c;
        // Every case removes the package, its scripts and the marker; the rebuild is declined each
        // time, so /stand/unix.old is never created, and vexaconf is left as seeded.
        for (const char *f : {"/etc/conf/pack.d/vexa", "/etc/rc2.d/S22vexa", "/etc/rc2.d/S21vex1", "/etc/rc0.d/K20vexa",
                 "/etc/nurv/vexa/VEXA", "/etc/rc2.d/S81pcuvexa"})
            EXPECT_FALSE(p[f]) << f;
        std::string log = read_upper(st, "/etc/nurv/vexa/rmvlog").value_or("");
        EXPECT_EQ(log.find("Removing nscr device driver from the system...") != std::string::npos, gone) << log;
        std::string header = read_upper(st, "/usr/include/sys/nvnscr.h").value_or("");
        EXPECT_EQ(header.find("#define NSCR_VEXA\n") != std::string::npos, !gone) << header;
        EXPECT_EQ(read_state_tmp(st, "relink_log").value_or(""), "1\n");
        EXPECT_EQ(read_upper(st, "/etc/nurv/vexa/tunable").value_or(""), "0\n");
        EXPECT_EQ(read_upper(st, "/etc/nurv/vexa/vexaconf").value_or(""), ZVM);
        EXPECT_FALSE(upper_exists(st, "/stand/unix.old"));
    }
}

TEST_F(Removals, Refusals)
{
    Options o;
    o.state_dir = fresh_state("rmv-refuse");
    const std::string &st = o.state_dir;
    {
        Options u = o;
        // Run as uid 1000, vexarmv exits with status 1 and the super-user message.
        u.uid = 1000;
        Session s(u, {VEXARMV, "-e"});
        ASSERT_TRUE(s.wait_exit(20000)) << s.text();
        EXPECT_EQ(s.exit_status(), 1);
        EXPECT_TRUE(s.contains("You must be the super-user to execute this program! vexarmv")) << s.text();
    }
    {
        // Without a family option, the usage goes to stderr and the status is 1.
        Session s(o, {VEXARMV});
        ASSERT_TRUE(s.wait_exit(20000)) << s.text();
        EXPECT_EQ(s.exit_status(), 1);
        EXPECT_NE(s.stderr_text().find("usage: vexarmv -a | -e | -r | -s"), std::string::npos) << s.stderr_text();
    }
    {
        // Nothing installed, not even a configuration file.
        Session s(o, {VEXARMV, "-e"});
        ASSERT_TRUE(s.wait_text("Please press any key to abort: ", 20000)) << s.text();
        EXPECT_TRUE(s.contains("VEXA device driver has not being configured in your system.")) << s.text();
        s.type(" ");
        ends_with(s, 1);
    }
    // Declined: nothing changes.
    seed_package(st);
    // changes lists what the layer holds, so equal lists before and after show that declining
    // writes nothing.
    std::vector<std::string> before = changes(st);
    {
        Session s(o, {VEXARMV, "-e"});
        answer(s, REALLY, "n");
        ends_with(s, 1);
    }
    EXPECT_EQ(changes(st), before);
}

TEST_F(Removals, BadConfigurationFiles)
{
    struct {
        const char *name;
        const char *conf;  // nullptr: none
        int status;
        const char *message;
    } cases[] = {
        {"missing", nullptr, 1, "/etc/nurv/vexa/vexaconf: No such file or directory"},
        {"directory", "", 1, "/etc/nurv/vexa/vexaconf: Is a directory"},
        {"parse", "config_begin\nline 0\nconfig_end\n", 2, "parse, line 2: "},
    };
    for (const auto &c : cases) {
        Options o;
        o.state_dir = fresh_state(std::string("rmv-conf-") + c.name);
        seed_package(o.state_dir);
        run_in_root(o.state_dir, {"/bin/rm", "-f", "/etc/nurv/vexa/vexaconf"});
        // A non-empty conf is written as the file, an empty one becomes a directory of that name,
        // and nullptr leaves the path missing.
        if (c.conf && *c.conf)
            write_upper(o.state_dir, "/etc/nurv/vexa/vexaconf", c.conf);
        else if (c.conf)
            run_in_root(o.state_dir, {"/bin/mkdir", "/etc/nurv/vexa/vexaconf"});
        std::vector<std::string> before = changes(o.state_dir);
        Session s(o, {VEXARMV, "-e"});
        ends_with(s, c.status);
        EXPECT_NE(s.stderr_text().find(c.message), std::string::npos) << c.name << ": " << s.stderr_text();
        EXPECT_FALSE(s.contains(REALLY)) << c.name;
        // The run ends before any removal, so the layer is unchanged.
        EXPECT_EQ(changes(o.state_dir), before) << c.name;
    }
}

TEST_F(Removals, ListingsAndPrinterFilesAreNotTrusted)
{
    Options o;
    o.state_dir = fresh_state("rmv-untrusted");
    const std::string &st = o.state_dir;
    seed_package(st);
    // A port monitor listing with short lines, over-long tags and shell words.
    write_upper(st, "/usr/sbin/pmadm",
        "#!/bin/sh\n"
        "case $1 in\n"
        "-l) cat <<'E'\n"
        "PMTAG PMTYPE SVCTAG FLGS ID <PMSPECIFIC>\n"
        "ttymon3 ttymon a01m u root /dev/term/a01m - - /usr/bin/login\n"
        "ttymon3 ttymon /dev/term/a02m\n"
        "ttymon3 ttymon aaaaaaaaaaaaaaaaaaaaaaaaa u root /dev/term/a03m -\n"
        "ttymon3 ttymon $(>/tmp/pwned) u root /dev/term/a04m -\n"
        "ttymon1 ttymon 00s u root /dev/term/00s - - /usr/bin/login\n"
        "E\n"
        ";;\n"
        "*) echo \"$*\" >>/tmp/pmadm.r ;;\n"
        "esac\n");
    ASSERT_EQ(run_in_root(st, {"/bin/chmod", "755", "/usr/sbin/pmadm"}), 0);
    // One printer per printer file: Z1 is well formed, K1 has its group cut short, and V1 names a
    // printer with shell words.
    for (const char *p : {"pra01", "pra02", "pra03"})
        ASSERT_EQ(run_in_root(st, {"/usr/lib/lpadmin", "-p", p, "-v", std::string("/dev/") + p}), 0);
    write_upper(st, "/etc/nurv/vexa/Z1.prnt", printer_group("pra01"));
    write_upper(st, "/etc/nurv/vexa/K1.prnt", printer_group("pra02") + "1\n2\n3\n");  // a group cut short
    write_upper(st, "/etc/nurv/vexa/V1.prnt", printer_group("pra03;touch /tmp/pwned2"));

    Session s(o, {VEXARMV, "-e"});
    answer(s, REALLY, "y");
    ASSERT_TRUE(s.wait_text(REBUILD, 60000)) << s.text();
    // Each refusal is shown on the screen before the rebuild question.
    for (const char *m : {"Printer file K1.prnt is damaged; its printers are kept.",
             "Printer name in V1.prnt refused (not letters, digits, _).",
             "Port monitor line skipped: fewer than six words.",
             "Port monitor line skipped: a tag longer than 19 characters.",
             "Port monitor line skipped: a tag not of letters, digits, _ . -"})
        EXPECT_TRUE(s.contains(m)) << m << "\n" << s.text();
    s.type("n");
    ends_with(s, 0);

    // Only a01m is removed: the refused lines never reach pmadm, and 00s is left alone.
    EXPECT_EQ(read_state_tmp(st, "pmadm.r").value_or(""), "-r -p ttymon3 -s a01m\n");
    std::map<std::string, bool> p = present(st,
        {"/tmp/pwned", "/tmp/pwned2", "/etc/lp/printers/pra01", "/etc/lp/printers/pra02", "/etc/lp/printers/pra03",
            "/etc/nurv/vexa/Z1.prnt", "/etc/nurv/vexa/K1.prnt", "/etc/nurv/vexa/V1.prnt"});
    // Neither file exists, so no shell word from the listing or a printer name was run.
    EXPECT_FALSE(p["/tmp/pwned"]);
    EXPECT_FALSE(p["/tmp/pwned2"]);
    EXPECT_FALSE(p["/etc/lp/printers/pra01"]);
    EXPECT_FALSE(p["/etc/nurv/vexa/Z1.prnt"]);
    // Kept with the files that name them.
    EXPECT_TRUE(p["/etc/lp/printers/pra02"]);
    EXPECT_TRUE(p["/etc/lp/printers/pra03"]);
    EXPECT_TRUE(p["/etc/nurv/vexa/K1.prnt"]);
    EXPECT_TRUE(p["/etc/nurv/vexa/V1.prnt"]);
    // Skipped listing lines are written to the removal log as well as to the screen.
    std::string log = read_upper(st, "/etc/nurv/vexa/rmvlog").value_or("");
    EXPECT_NE(log.find("Port monitor line skipped: fewer than six words.\n"), std::string::npos) << log;
}

TEST_F(Removals, DriverThatCannotBeRemovedStopsTheRemoval)
{
    Options o;
    o.state_dir = fresh_state("rmv-idinstall");
    const std::string &st = o.state_dir;
    seed_package(st);
    seed_nscr(st);
    // This idinstall fails with a message and status 1 on every call, so the driver cannot be
    // taken out.
    write_upper(st, "/etc/conf/bin/idinstall", "#!/bin/sh\necho \"idinstall: vexa is busy\" >&2\nexit 1\n");
    ASSERT_EQ(run_in_root(st, {"/bin/chmod", "755", "/etc/conf/bin/idinstall"}), 0);
    Session s(o, {VEXARMV, "-e"});
    answer(s, REALLY, "y");
    // The multiplexer is to go, yet it must be kept when the driver itself cannot be removed.
    answer(s, NSCR_Q, "y");
    ASSERT_TRUE(s.wait_text("Please press any key to abort: ", 60000)) << s.text();
    EXPECT_TRUE(s.contains("The vexa device driver could not be removed:")) << s.text();
    EXPECT_TRUE(s.contains("idinstall: vexa is busy")) << s.text();
    // idinstall's own message is shown, and the run aborts without reaching the rebuild question.
    EXPECT_FALSE(s.contains(REBUILD));
    s.type(" ");
    ends_with(s, 1);
    // Still installed: marked so, its tunables and the multiplexer kept.
    std::map<std::string, bool> p = present(st,
        {"/etc/nurv/vexa/VEXA", "/etc/conf/pack.d/vexa", "/etc/conf/pack.d/nscr", "/etc/conf/node.d/nscrm0",
            "/dev/nscrm0"});
    for (const auto &[path, there] : p)
        EXPECT_TRUE(there) << path;
    EXPECT_EQ(read_upper(st, "/etc/nurv/vexa/tunable").value_or(""), "32\n");
    // relink_log is never written.
    EXPECT_FALSE(read_state_tmp(st, "relink_log"));
    EXPECT_NE(read_upper(st, "/etc/nurv/vexa/rmvlog").value_or("").find("idinstall: vexa is busy"), std::string::npos);
}

}  // namespace
