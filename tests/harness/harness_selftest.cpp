// Checks that the harness reads back what a curses program drew, types the
// keys curses expects for each terminal type, and runs programs inside the
// emulated root without touching the host.
#include "screen_harness.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

using namespace screentest;
namespace fs = std::filesystem;

namespace {

// Options that run the program straight on the host pty rather than inside the emulated root, with
// the given terminal type and every other field at its default.
Options direct(const std::string &term = "xterm")
{
    Options o;
    o.direct = true;
    o.term = term;
    return o;
}

// The probe's report of the last key, e.g. "KEY 265 KEY_F(1)".
std::string last_key(Session &s, int count)
{
    // Each key the probe receives bumps its counter, so count must equal the number of keys typed
    // so far in this session; a count ahead of that waits out the timeout and fails.
    std::string n = "N " + std::to_string(count);
    EXPECT_TRUE(s.wait_text(n)) << "probe did not report key " << count << "\n" << s.text();
    // The count row is written after the key row; wait for the whole update.
    s.wait_quiet(30, 2000);
    // Row 10 holds the probe's key report, e.g. "KEY 120 x" for a typed 'x'.
    return s.row_trimmed(10);
}

}  // namespace

TEST(Screen, AttributesColoursBoxAndBell)
{
    // The probe is told to exit with 7 and print a stderr line, both checked once 'q' ends it.
    Session s(direct(), {SCREEN_PROBE, "--exit", "7", "--stderr", "probe says bye"});
    ASSERT_TRUE(s.wait_text("READY")) << s.text() << "\nstderr: " << s.stderr_text();
    s.wait_quiet();

    // cell() takes row first, then column: this is the top-left cell.
    Cell p = s.cell(0, 0);
    EXPECT_EQ(p.text, "P");
    EXPECT_TRUE(p.bold);
    EXPECT_FALSE(p.reverse);
    EXPECT_EQ(p.fg, 1);  // red
    EXPECT_EQ(p.bg, 4);  // blue

    Cell r = s.cell(1, 0);
    EXPECT_TRUE(r.reverse);
    EXPECT_FALSE(r.bold);
    EXPECT_EQ(r.fg, 6);
    EXPECT_EQ(r.bg, 0);

    // Blink and underline sit on different rows; checking row 2 for no underline shows attributes
    // do not spread between rows.
    EXPECT_TRUE(s.cell(2, 0).blink);
    EXPECT_TRUE(s.cell(3, 0).underline);
    EXPECT_FALSE(s.cell(2, 0).underline);

    // Without use_default_colors curses paints pair 0 white on black.
    Cell plain = s.cell(4, 0);
    EXPECT_FALSE(plain.bold || plain.reverse || plain.blink || plain.underline);
    EXPECT_EQ(plain.fg, 7);
    EXPECT_EQ(plain.bg, 0);

    // region() takes top, left, height and width and joins rows with a newline and no trailing
    // one: here rows 5 to 8, columns 0 to 9.
    EXPECT_EQ(s.region(5, 0, 4, 10),
        "┌────────┐\n"
        "│BOX     │\n"
        "│        │\n"
        "└────────┘");
    // row() is untrimmed, one space per blank cell, so an ASCII row of the default width is 80
    // bytes.
    EXPECT_EQ(s.row(4).size(), 80u);
    EXPECT_EQ(s.row_trimmed(4), "PLAIN");
    // find() gives the row and column of the first cell of the match: BOX starts just inside the
    // box's left border.
    EXPECT_EQ(s.find("BOX"), std::make_pair(6, 1));
    EXPECT_EQ(s.find("nowhere"), std::nullopt);
    EXPECT_EQ(s.bell_count(), 1);

    // The probe rings the bell on 'b'; last_key waits until the key has been handled before the
    // bell count is read.
    s.type("b");
    last_key(s, 1);
    EXPECT_EQ(s.bell_count(), 2);

    s.type("q");
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 7);
    EXPECT_EQ(s.stderr_text(), "probe says bye\n");
}

TEST(Screen, SizeCursorEnvironmentAndRawBytes)
{
    // Set in the test process only while the session starts; the session builds its own
    // environment, so the ENV row must not show it.
    setenv("HARNESS_LEAK", "leaked", 1);
    Options o = direct();
    o.rows = 30;
    o.cols = 100;
    o.env = {{"TERMOPTS", "bw"}};
    Session s(o, {SCREEN_PROBE});
    ASSERT_TRUE(s.wait_text("READY"));
    s.wait_quiet();
    unsetenv("HARNESS_LEAK");

    EXPECT_EQ(s.row_trimmed(9), "SIZE 30x100");
    // Only what the options give reaches the program.
    EXPECT_EQ(s.row_trimmed(12), "ENV xterm bw -");
    // Row 11, column 5: just past the five letters of READY.
    EXPECT_EQ(s.cursor(), std::make_pair(11, 5));  // after "READY"
    // xterm's alternate screen, as curses switches to it.
    EXPECT_NE(s.bytes().find("\x1b[?1049h"), std::string::npos);

    // After mark() only bytes that arrive later count, and nothing has been pumped since.
    s.mark();
    EXPECT_EQ(s.bytes_since_mark(), "");
    s.type("x");
    EXPECT_EQ(last_key(s, 1), "KEY 120 x");
    std::string one = s.bytes_since_mark();
    EXPECT_NE(one.find("KEY 120 x"), std::string::npos);
    // The bytes after the mark are exactly the tail of everything received.
    EXPECT_EQ(s.bytes().substr(s.bytes().size() - one.size()), one);
}

// Every key the harness types must reach curses as the key it names.
TEST(Keys, EachTerminalTypeDeliversTheNamedKeys)
{
    // A harness key and every name keyname() may report for it.
    struct K {
        Key key;
        std::set<std::string> names;  // what keyname() may call it
    };
    // Enter accepts both ^J and ^M, since curses may turn the CR the harness sends into a newline.
    const std::vector<K> keys = {
        {Key::F1, {"KEY_F(1)"}},
        {Key::F2, {"KEY_F(2)"}},
        {Key::F3, {"KEY_F(3)"}},
        {Key::F4, {"KEY_F(4)"}},
        {Key::F5, {"KEY_F(5)"}},
        {Key::F6, {"KEY_F(6)"}},
        {Key::F7, {"KEY_F(7)"}},
        {Key::F8, {"KEY_F(8)"}},
        {Key::F9, {"KEY_F(9)"}},
        {Key::F10, {"KEY_F(10)"}},
        {Key::Up, {"KEY_UP"}},
        {Key::Down, {"KEY_DOWN"}},
        {Key::Left, {"KEY_LEFT"}},
        {Key::Right, {"KEY_RIGHT"}},
        {Key::Home, {"KEY_HOME"}},
        {Key::End, {"KEY_END"}},
        {Key::PageUp, {"KEY_PPAGE"}},
        {Key::PageDown, {"KEY_NPAGE"}},
        {Key::Insert, {"KEY_IC"}},
        {Key::Delete, {"KEY_DC"}},
        {Key::Backspace, {"KEY_BACKSPACE"}},
        {Key::BackTab, {"KEY_BTAB"}},
        {Key::Escape, {"^["}},
        {Key::Tab, {"^I"}},
        {Key::Enter, {"^J", "^M"}},
    };
    // A fresh probe per terminal type, so the key counter starts at zero for each.
    for (std::string term : {"xterm", "vt100", "vt220", "linux", "ansi", "AT386", "wy60"}) {
        SCOPED_TRACE("TERM=" + term);
        Session s(direct(term), {SCREEN_PROBE});
        ASSERT_TRUE(s.wait_text("READY")) << s.text();
        s.wait_quiet(50);
        int count = 0;
        int typed = 0;
        for (auto &k : keys) {
            std::string seq;
            // key_sequence throws runtime_error when the type's terminfo has no capability for the
            // key.
            try {
                seq = s.key_sequence(k.key);
            } catch (const std::runtime_error &) {
                continue;  // the terminal has no such key
            }
            // Keys that send the same bytes cannot be told apart.
            std::set<std::string> names = k.names;
            // If two keys send identical bytes, curses can report only one of them, so the names
            // of every key with the same sequence are accepted as well.
            for (auto &other : keys) {
                try {
                    if (other.key != k.key && s.key_sequence(other.key) == seq)
                        names.insert(other.names.begin(), other.names.end());
                } catch (const std::runtime_error &) {
                }
            }
            s.key(k.key);
            std::string got = last_key(s, ++count);
            // The key name is the last space-separated word of the report, e.g. "KEY_F(1)".
            std::string name = got.substr(got.rfind(' ') + 1);
            EXPECT_TRUE(names.count(name))
                << "key " << int(k.key) << " sent as " << testing::PrintToString(seq) << " came as " << got;
            typed++;
        }
        EXPECT_GE(typed, 10);  // every type here has at least arrows and F1..F4

        // ctrl_f sends ^F and then the digit; the probe reports the digit's character code, 53 for
        // '5'.
        s.ctrl_f('5');
        EXPECT_EQ(last_key(s, ++count), "CTRLF 53");
        // ctrl('B') sends the single byte 2.
        s.ctrl('B');
        EXPECT_EQ(last_key(s, ++count), "KEY 2 ^B");
        s.type("q");
        EXPECT_TRUE(s.wait_exit());
        EXPECT_EQ(s.exit_status(), 0);
    }
}

TEST(Keys, SequencesComeFromTerminfo)
{
    // /bin/cat only holds the pty; key_sequence answers from terminfo without the program.
    Session x(direct("xterm"), {"/bin/cat"});
    EXPECT_EQ(x.key_sequence(Key::F1), "\x1bOP");
    // The keypad-transmit form ESC O A, not the ESC [ A of normal cursor mode.
    EXPECT_EQ(x.key_sequence(Key::Up), "\x1bOA");  // keypad-transmit mode
    EXPECT_EQ(x.key_sequence(Key::PageDown), "\x1b[6~");
    // Enter, Escape and Tab are fixed bytes for every terminal type, not read from terminfo.
    EXPECT_EQ(x.key_sequence(Key::Enter), "\r");
    Session w(direct("wy60"), {"/bin/cat"});
    EXPECT_EQ(w.key_sequence(Key::F1), std::string("\x01@\r"));
    EXPECT_EQ(w.key_sequence(Key::PageDown), "\x1bK");
    Session a(direct("AT386"), {"/bin/cat"});
    EXPECT_EQ(a.key_sequence(Key::F10), "\x1bOY");
    // The constructor looks the type up before starting anything, so an unknown type throws at
    // once.
    EXPECT_THROW(Session(direct("no-such-terminal"), {"/bin/cat"}), std::runtime_error);
}

// Console terminal types write code page 437; the screen must show the
// glyphs, and with the emulator's UTF-8 off the bytes go in unchanged.
TEST(Charsets, CodePage437AndLatin1)
{
    // Octal escapes through the shell's printf give raw high bytes; the sleep keeps the program
    // alive briefly after printing.
    const char *bytes = "printf '\\311\\315\\273 \\263x\\263 \\202\\341\\n'; sleep 0.2";
    {
        Session s(direct("ansi"), {"/bin/sh", "-c", bytes});
        ASSERT_TRUE(s.wait_exit());
        // ansi defaults to code page 437, so each high byte shows as its 437 glyph.
        EXPECT_EQ(s.row_trimmed(0), "╔═╗ │x│ éß");
        // bytes() keeps what arrived untranslated; the terminal's output processing turns the
        // newline into CR LF.
        EXPECT_EQ(s.bytes(), "\xc9\xcd\xbb \xb3x\xb3 \x82\xe1\r\n");
    }
    {
        // Latin-1 text, and an 8-bit CSI (0x9b) that moves the cursor.
        Options o = direct("vt100");
        // Latin-1 overrides vt100's UTF-8 default. 0x9b becomes ESC [, so "4G" moves to column 4
        // (index 3): É and é fill columns 0 and 1, column 2 stays blank, and x lands in column 3.
        o.charset = Charset::Latin1;
        Session s(o, {"/bin/sh", "-c", "printf '\\311\\351\\2334Gx\\n'; sleep 0.2"});
        ASSERT_TRUE(s.wait_exit());
        EXPECT_EQ(s.row_trimmed(0), "Éé x");
    }
}

TEST(Screen, DefaultColoursAreReportedApart)
{
    // SGR 39;49 returns to the default colours; the last cell is explicit black on white.
    Session s(direct(), {"/bin/sh", "-c", "printf 'a\\033[31;44mb\\033[39;49mc\\033[30;47md\\033[0m'; sleep 0.2"});
    ASSERT_TRUE(s.wait_exit());
    ASSERT_EQ(s.row_trimmed(0), "abcd");
    EXPECT_EQ(s.cell(0, 0).fg, kDefaultColor);
    EXPECT_EQ(s.cell(0, 0).bg, kDefaultColor);
    EXPECT_EQ(s.cell(0, 1).fg, 1);
    EXPECT_EQ(s.cell(0, 1).bg, 4);
    EXPECT_EQ(s.cell(0, 2).fg, kDefaultColor);
    EXPECT_EQ(s.cell(0, 2).bg, kDefaultColor);
    EXPECT_EQ(s.cell(0, 3).fg, 0);  // black is a colour, not the default
    EXPECT_EQ(s.cell(0, 3).bg, 7);
}

// The whole 437 table against the C library's converter.
TEST(Charsets, CodePage437TableMatchesIconv)
{
    // Skipped where iconv cannot convert from CP437.
    if (system("iconv -f CP437 -t UTF-8 </dev/null >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no CP437 converter";
    std::string printf_arg;
    // Builds 128 octal escapes, \200 to \377, one per high byte.
    for (int b = 0x80; b <= 0xff; b++) {
        char oct[8];
        snprintf(oct, sizeof oct, "\\%03o", b);
        printf_arg += oct;
    }
    Options o = direct("ansi");
    // 128 columns so all 128 glyphs fit on row 0 without wrapping.
    o.cols = 128;
    Session s(o, {"/bin/sh", "-c", "printf '" + printf_arg + "'; sleep 0.2"});
    ASSERT_TRUE(s.wait_exit());
    std::string expect;
    {
        // The same bytes through iconv give the expected UTF-8 row.
        std::string cmd = "printf '" + printf_arg + "' | iconv -f CP437 -t UTF-8";
        FILE *p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[1024];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            expect.append(buf, n);
        pclose(p);
    }
    // 0xff is a no-break space; the emulator stores it as a character.
    EXPECT_EQ(s.row(0), expect);
}

// Wyse 60 native sequences drawn by curses come out as text, attributes and
// line-drawing characters.
TEST(Charsets, Wy60NativeModeIsTranslated)
{
    // wy60 selects the Wyse 60 emulation, so its native sequences pass through the translation in
    // feed().
    Session s(direct("wy60"), {SCREEN_PROBE});
    ASSERT_TRUE(s.wait_text("READY")) << s.text();
    s.wait_quiet();
    EXPECT_EQ(s.row_trimmed(0), "PROBE");
    EXPECT_TRUE(s.cell(1, 0).reverse);
    EXPECT_TRUE(s.cell(3, 0).underline);
    EXPECT_EQ(s.region(5, 0, 4, 10),
        "┌────────┐\n"
        "│BOX     │\n"
        "│        │\n"
        "└────────┘");
    // No TERMOPTS option was given, so that field shows as "-".
    EXPECT_EQ(s.row_trimmed(12), "ENV wy60 - -");
    s.type("q");
    EXPECT_TRUE(s.wait_exit());
}

TEST(Process, KilledWithItsChildrenOnDestruction)
{
    pid_t inner = 0;
    pid_t leader = 0;
    {
        // The shell backgrounds a sleep, prints its pid and waits; leaving the block must end both
        // the shell and the sleep.
        Session s(direct(), {"/bin/sh", "-c", "sleep 300 & echo child $!; wait"});
        ASSERT_TRUE(s.wait_text("child "));
        s.wait_quiet(50);
        std::string row = s.row_trimmed(0);
        // Skips "child " to reach the pid.
        inner = std::stoi(row.substr(6));
        leader = s.pid();
        // Signal 0 only tests that the process exists.
        ASSERT_EQ(kill(inner, 0), 0);
        EXPECT_FALSE(s.exited());
        // exit_status() stays -1 until the process has been reaped.
        EXPECT_EQ(s.exit_status(), -1);
    }
    // The grandchild was re-parented; give its new parent a moment to reap it.
    bool gone = false;
    // Up to 100 tries 20 ms apart, about two seconds; a missing stat file or a zombie state counts
    // as gone.
    for (int i = 0; i < 100 && !gone; i++) {
        std::ifstream st("/proc/" + std::to_string(inner) + "/stat");
        std::string line;
        gone = !st || !std::getline(st, line) || line.find(") Z ") != std::string::npos;
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(gone) << "pid " << inner << " still runs";
    // The destructor reaped the leader, so its pid no longer exists.
    EXPECT_NE(kill(leader, 0), 0);
}

TEST(Process, ExitBySignalAndMissingProgram)
{
    Session s(direct(), {"/bin/sh", "-c", "kill -TERM $$"});
    ASSERT_TRUE(s.wait_exit());
    // A death by signal is reported as 128 plus the signal number, as shells report it.
    EXPECT_EQ(s.exit_status(), 128 + SIGTERM);

    Session m(direct(), {"/no/such/program"});
    ASSERT_TRUE(m.wait_exit());
    // The forked child prints the failure on the stderr pipe and exits with 127 when exec fails.
    EXPECT_EQ(m.exit_status(), 127);
    EXPECT_NE(m.stderr_text().find("/no/such/program"), std::string::npos);
}

TEST(Process, WaitsTimeOut)
{
    // The program prints every 50 ms, so no 300 ms quiet spell comes within 800 ms.
    Session s(direct(), {"/bin/sh", "-c", "while :; do echo tick; sleep 0.05; done"});
    ASSERT_TRUE(s.wait_text("tick"));
    EXPECT_FALSE(s.wait_quiet(300, 800));  // never quiet that long
    EXPECT_FALSE(s.wait_text("tock", 300));
    EXPECT_FALSE(s.wait_exit(300));
    EXPECT_FALSE(s.exited());
}

// ---- inside the emulated root

class Root : public testing::Test {
protected:
    // Without root every test in the fixture is skipped; otherwise each test gets a state
    // directory named after it and emptied first.
    void SetUp() override
    {
        if (!is_root())
            GTEST_SKIP() << "the emulated root needs root privileges";
        state = fresh_state(std::string("harness-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string state;
};

TEST_F(Root, ProgramRunsInsideAndItsFilesStayInTheState)
{
    // The probe writes this host path from inside; it must land in the state's tmp, never on the
    // host.
    const std::string host_tmp = "/tmp/harness-probe.out";
    fs::remove(host_tmp);
    // Put into the state's upper layer before the program runs.
    write_upper(state, "/etc/harness-seed", "seeded\n");

    Options o;
    o.state_dir = state;
    o.term = "AT386";
    o.env = {{"TERMOPTS", "!sco_colors"}};
    Session s(o, {SCREEN_PROBE, "--exit", "3", "--write", "/etc/harness-probe.out", "--write", host_tmp});
    ASSERT_TRUE(s.wait_text("READY")) << s.text() << "\nstderr: " << s.stderr_text();
    s.wait_quiet();
    // The option given in env reaches the program, and the first cell is red.
    EXPECT_EQ(s.row_trimmed(12), "ENV AT386 !sco_colors -");
    EXPECT_EQ(s.cell(0, 0).fg, 1);

    s.key(Key::F5);
    EXPECT_EQ(last_key(s, 1), "KEY 269 KEY_F(5)");
    // The mark sits between the two keys, so bytes_since_mark() holds only the PageDown report.
    s.mark();
    s.key(Key::PageDown);
    EXPECT_EQ(last_key(s, 2), "KEY 338 KEY_NPAGE");
    EXPECT_NE(s.bytes_since_mark().find("KEY_NPAGE"), std::string::npos);
    s.type("q");
    // The emulated root starts more slowly, hence the longer wait.
    ASSERT_TRUE(s.wait_exit(10000));
    EXPECT_EQ(s.exit_status(), 3) << s.stderr_text();
    EXPECT_NE(s.stderr_text().find("probe: stderr line"), std::string::npos);

    // Writes to /etc end up in the upper layer, and writes to /tmp in the state's own tmp
    // directory.
    EXPECT_EQ(read_upper(state, "/etc/harness-probe.out"), "probe wrote /etc/harness-probe.out\n");
    EXPECT_EQ(read_state_tmp(state, "harness-probe.out"), "probe wrote " + host_tmp + "\n");
    EXPECT_FALSE(fs::exists(host_tmp)) << "the host's /tmp was written";
    EXPECT_FALSE(fs::exists("/etc/harness-probe.out")) << "the host's /etc was written";

    // changes() lists added paths as "A <path>", the seeded file included.
    auto lines = changes(state);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "A /etc/harness-probe.out"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "A /etc/harness-seed"), lines.end());

    // A file put into the state before the run is seen inside.
    std::string out;
    // run_in_root uses the same state, so the seeded file is visible inside.
    EXPECT_EQ(run_in_root(state, {"/bin/cat", "/etc/harness-seed"}, &out), 0) << out;
    EXPECT_EQ(out, "seeded\n");
}

TEST_F(Root, UserIdAndFreshState)
{
    Options o;
    o.state_dir = state;
    // As uid 1 the probe cannot write to /etc, so it fails with 2, names the path on stderr and
    // leaves nothing in the upper layer.
    o.uid = 1;
    Session s(o, {SCREEN_PROBE, "--write", "/etc/harness-denied"});
    ASSERT_TRUE(s.wait_exit(10000));
    EXPECT_EQ(s.exit_status(), 2);
    EXPECT_NE(s.stderr_text().find("/etc/harness-denied"), std::string::npos) << s.stderr_text();
    EXPECT_FALSE(upper_exists(state, "/etc/harness-denied"));

    write_upper(state, "/etc/leftover", "x");
    // Asking again for the same name returns the same path, emptied.
    std::string again = fresh_state(fs::path(state).filename().string());
    EXPECT_EQ(again, state);
    EXPECT_FALSE(upper_exists(state, "/etc/leftover"));
}

TEST_F(Root, ReleaseAndBusReachTheRoot)
{
    // Runs uname inside the root with the given options on the fixture's state and returns the
    // first screen row.
    auto uname = [&](Options o) {
        o.state_dir = state;
        Session s(o, {"/bin/sh", "-c", "echo R=$(uname -r) M=$(uname -m)"});
        EXPECT_TRUE(s.wait_exit(10000)) << s.stderr_text();
        EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();
        return s.row_trimmed(0);
    };
    Options o;
    // Release and bus are passed to the launcher as -r and -m.
    o.release = "4.2MP";
    o.bus = Bus::MicroChannel;
    EXPECT_EQ(uname(o), "R=4.2MP M=i386/MC");
    // No release or bus given: the values of the earlier run are kept in the state.
    EXPECT_EQ(uname(Options{}), "R=4.2MP M=i386/MC");  // kept in the state
    o = Options{};
    o.bus = Bus::At;
    // Only the bus changes; the release stays from the first run.
    EXPECT_EQ(uname(o), "R=4.2MP M=i386at");
}
