// vexainst start-up as a person sees it, and the ways a run ends early.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "replay.h"
#include "screen_harness.h"

using namespace screentest;

namespace {

// Fixture for the start-up tests: it adds the root check and a filter over the changes a run
// leaves in its state directory.
class VexainstStart : public ::testing::Test {
protected:
    // Every test here skips when the harness is not root, because each one runs vexainst inside an
    // emulated root.
    void SetUp() override
    {
        if (!is_root())
            GTEST_SKIP() << "screen tests run the programs in an emulated root (needs root)";
    }
    // Files under /etc/nurv that a run left in the state.
    static std::vector<std::string> nurv_changes(const std::string &state)
    {
        // Keeps only the change lines that name a path under /etc/nurv; an empty result means the
        // run left nothing there.
        std::vector<std::string> out;
        // The leading space in the pattern matches the path where it starts a field of the change
        // line.
        for (auto &l : changes(state))
            if (l.find(" /etc/nurv/") != std::string::npos)
                out.push_back(l);
        return out;
    }
};

// The uid check must come first: the run exits 1 with the message on row 0, writes no escape byte
// at all and changes nothing under /etc/nurv.
TEST_F(VexainstStart, NonRootIsRefusedBeforeTheTerminalIsTouched)
{
    Options o;
    o.state_dir = fresh_state("start-nonroot");
    // A non-zero uid makes the program an ordinary user inside the root.
    o.uid = 1000;
    Session s(o, {VEXAINST, "-e"});
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_EQ(s.row_trimmed(0), "You must be the super-user to execute this program! vexainst");
    // A single ESC byte anywhere in the output would mean terminal set-up ran before the refusal.
    EXPECT_EQ(s.bytes().find('\033'), std::string::npos) << "terminal was initialised";
    EXPECT_TRUE(nurv_changes(o.state_dir).empty());
}

TEST_F(VexainstStart, StartupWindowBackgroundAndHeader)
{
    // Runs twice. With -q the "System checking" line is left out and " Please wait " moves up from
    // row 12 to row 11, so the rows checked below depend on the flag.
    for (bool quiet : {false, true}) {
        Options o;
        o.state_dir = fresh_state(quiet ? "start-window-q" : "start-window");
        o.env = {{"INSTALL_XX_ANSWERS", "/dev/null"}};  // the sibling dialogue is abandoned at once
        std::vector<std::string> argv = {VEXAINST, "-r"};
        if (quiet)
            argv.push_back("-q");
        Session s(o, argv);
        ASSERT_TRUE(s.wait_exit(15000)) << s.text();
        EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();
        const std::string &b = s.bytes();

        // The start-up window is painted first, then covered by the
        // background, whose paint starts at the top left corner.
        size_t wait = b.find(" Please wait ");
        ASSERT_NE(wait, std::string::npos);
        // The search for the home sequence starts at " Please wait ", so replaying the bytes
        // before it gives the window alone, before the background paint covered it.
        size_t covered = b.find("\033[H", wait);
        ASSERT_NE(covered, std::string::npos);
        Replay first(b.substr(0, covered));
        if (!quiet) {
            EXPECT_EQ(first.text(10, 22, 37), " System checking and initializing... ");
            ReplayCell c = first.cell(10, 23);
            EXPECT_TRUE(c.bold);
            EXPECT_FALSE(c.blink);
            EXPECT_EQ(c.fg, 7);
            EXPECT_EQ(c.bg, 1);
            EXPECT_EQ(first.text(12, 34, 13), " Please wait ");
        } else {
            EXPECT_EQ(first.row(10).find("System"), std::string::npos);
            EXPECT_EQ(first.text(11, 34, 13), " Please wait ");
        }
        // Column 35 is the first letter after the leading space of " Please wait ", which starts
        // at column 34; that letter must be bold and blinking in both modes.
        ReplayCell w = first.cell(quiet ? 11 : 12, 35);
        EXPECT_TRUE(w.bold && w.blink);
        EXPECT_EQ(w.fg, 7);
        EXPECT_EQ(w.bg, 1);
        // Frame characters at rows 9 and 13 and columns 21 and 59 show that the window's box is
        // drawn in both modes.
        EXPECT_EQ(first.cell(9, 21).text, "\u250c");
        EXPECT_EQ(first.cell(9, 59).text, "\u2510");
        EXPECT_EQ(first.cell(13, 21).text, "\u2514");

        // Background and header, as they stand when the sibling dialogue starts.
        size_t leave = b.find("\033[?1049l");
        ASSERT_NE(leave, std::string::npos);
        Replay screen(b.substr(0, leave));
        std::string banner = "Sevrin Interface Version 2.7.0";
        EXPECT_EQ(screen.text(1, 25, banner.size()), banner);
        ReplayCell h = screen.cell(1, 25);
        EXPECT_TRUE(h.bold);
        EXPECT_EQ(h.fg, 3);
        EXPECT_EQ(h.bg, 4);
        EXPECT_EQ(screen.cell(1, 1).bg, 4);  // the band is 78 columns wide
        EXPECT_EQ(screen.cell(1, 78).bg, 4);
        // The edge columns 0 and 79 keep the background fill character, so 80 - 2 = 78 columns of
        // band lie between them.
        EXPECT_EQ(screen.cell(1, 0).text, "\u2592");
        EXPECT_EQ(screen.cell(1, 79).text, "\u2592");
        // The top row and a body cell such as row 15, column 3 use the same fill character with
        // the colours swapped: fg 7 on bg 2 against fg 2 on bg 7.
        ReplayCell top = screen.cell(0, 40);
        EXPECT_EQ(top.text, "\u2592");
        EXPECT_EQ(top.fg, 7);
        EXPECT_EQ(top.bg, 2);
        ReplayCell back = screen.cell(15, 3);
        EXPECT_EQ(back.text, "\u2592");
        EXPECT_EQ(back.fg, 2);
        EXPECT_EQ(back.bg, 7);
        EXPECT_NE(screen.row(2).find("Multiport Serial Adapter"), std::string::npos);
    }
}

// PCZK is removed only when this run created it. If it existed before, it survives. ABORT is
// always left, and pczkconf and Space.c never remain.
TEST_F(VexainstStart, AbandonedSiblingDialogueRemovesOnlyTheMarkerThisRunMade)
{
    for (bool existed : {false, true}) {
        Options o;
        o.state_dir = fresh_state(existed ? "start-abandon-kept" : "start-abandon");
        // Puts the marker in place before the run, as an earlier installation would have left it.
        if (existed)
            write_upper(o.state_dir, "/etc/nurv/vexa/PCZK", "TRUE\n");
        o.env = {{"INSTALL_XX_ANSWERS", "/dev/null"}};
        Session s(o, {VEXAINST, "-r"});
        ASSERT_TRUE(s.wait_exit(15000)) << s.text();
        EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();
        EXPECT_TRUE(upper_exists(o.state_dir, "/etc/nurv/vexa/ABORT"));
        EXPECT_EQ(upper_exists(o.state_dir, "/etc/nurv/vexa/PCZK"), existed);
        EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/vexa/pczkconf"));
        EXPECT_FALSE(read_state_tmp(o.state_dir, "Space.c").has_value());
    }
}

// Two ways to end early. With no vexaconf the run exits 1 and prints the system's not-found text.
// With a board that has no memory address it exits 2 with a parser message.
TEST_F(VexainstStart, MissingOrBrokenConfigurationEndsTheRun)
{
    Options o;
    o.state_dir = fresh_state("start-missing-conf");
    Session s(o, {VEXAINST, "-e"});
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_NE(s.stderr_text().find("/etc/nurv/vexa/vexaconf: No such file or directory"), std::string::npos)
        << s.stderr_text();
    // Even this failed run leaves the VEXA marker holding "TRUE\n"; value_or("") turns a missing
    // file into a mismatch.
    EXPECT_EQ(read_upper(o.state_dir, "/etc/nurv/vexa/VEXA").value_or(""), "TRUE\n");

    Options p;
    p.state_dir = fresh_state("start-broken-conf");
    write_upper(p.state_dir, "/etc/nurv/vexa/vexaconf",
        "config_begin\nboard Nurv_K/Z_(ISA)\n\tio 0x200\n\tline 0\nconfig_end\n");
    Session t(p, {VEXAINST, "-e"});
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_status(), 2);
    EXPECT_NE(t.stderr_text().find("parse, line 4: memory address not specified\n"), std::string::npos)
        << t.stderr_text();
}

TEST_F(VexainstStart, UnusableTerminalsAreRefusedCleanly)
{
    std::string state = fresh_state("start-terminals");
    std::string out;
    // /usr/bin/env sets or removes TERM only for vexainst. Each bad value must end the run with
    // status 1 and a message naming the cause.
    EXPECT_EQ(run_in_root(state, {"/usr/bin/env", "TERM=no-such-terminal", VEXAINST}, &out), 1);
    EXPECT_NE(out.find("Unknown terminal type \"no-such-terminal\"."), std::string::npos) << out;
    EXPECT_EQ(run_in_root(state, {"/usr/bin/env", "-u", "TERM", VEXAINST}, &out), 1);
    EXPECT_NE(out.find("The environment variable TERM is not set."), std::string::npos) << out;

    Options o;
    o.state_dir = fresh_state("start-small");
    // A 20-row by 70-column screen is below the 24x80 minimum; the message gives the size as rows
    // x columns.
    o.rows = 20;
    o.cols = 70;
    Session s(o, {VEXAINST});
    ASSERT_TRUE(s.wait_exit(20000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_TRUE(s.contains("Terminal too small (20x70): 24 lines and 80 columns needed."))
        << s.text() << s.stderr_text();
}

}  // namespace
