// The pop-up text window, the help pager and frames as a person sees them.
#include <gtest/gtest.h>

#include <string>

#include "screen_harness.h"

using namespace screentest;

namespace {

// Numbered lines make the page offsets readable: the first text row shows which line a page starts
// at.
std::string numbered(int n)
{
    std::string s;
    for (int i = 1; i <= n; i++)
        s += "help line " + std::to_string(i) + "\n";
    return s;
}

class Pager : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!is_root())
            GTEST_SKIP() << "screen tests run the programs in an emulated root (needs root)";
    }
    // Starts the demo host on a help text of n lines.
    std::unique_ptr<Session> start(const std::string &mode, int lines, const std::string &name)
    {
        Options o;
        o.state_dir = fresh_state("pager-" + name);
        write_upper(o.state_dir, "/etc/nurv/text/info/" + name, numbered(lines));
        auto s =
            std::make_unique<Session>(o, std::vector<std::string>{SCREEN_DEMO, mode, "/etc/nurv/text/info/" + name});
        EXPECT_TRUE(s->wait_text("help line 1")) << s->text() << s->stderr_text();
        s->wait_quiet();
        return s;
    }
    // Each legend fills all 80 columns and is compared across the whole bottom row.
    static constexpr const char *first_legend =
        " <ESC>=Quit                                               <Page Down>=Next Page ";
    static constexpr const char *short_legend =
        "                             Press ANY key to continue.                         ";
    static constexpr const char *last_legend =
        " <ESC>=Quit                                             <Page Up>=Previous Page ";
    static constexpr const char *middle_legend =
        " <ESC>=Quit            <Page Down>=Next Page            <Page Up>=Previous Page ";
};

TEST_F(Pager, ShortTextAsksForAnyKeyAndIgnoresPaging)
{
    auto s = start("help", 10, "ten");
    EXPECT_EQ(s->region(23, 0, 1, 80), short_legend);
    // In curses colour indices, this is white (7) on blue (4).
    Cell legend = s->cell(23, 30);
    EXPECT_TRUE(legend.bold);
    EXPECT_EQ(legend.fg, 7);
    EXPECT_EQ(legend.bg, 4);
    // window at row 5, column 1: text from row 6, column 3, black on cyan
    EXPECT_EQ(s->region(6, 3, 1, 11), "help line 1");
    EXPECT_EQ(s->cell(6, 3).fg, 0);
    EXPECT_EQ(s->cell(6, 3).bg, 6);
    EXPECT_EQ(s->region(15, 3, 1, 12), "help line 10");
    EXPECT_NE(s->row(22).find("[/etc/nurv/text/info/ten]"), std::string::npos);

    s->key(Key::PageDown);
    s->wait_quiet();
    EXPECT_EQ(s->region(6, 3, 1, 11), "help line 1");
    EXPECT_EQ(s->region(23, 0, 1, 80), short_legend);

    // The first key leaves the pager. The second is the demo's own wgetch, which shows the pager
    // returned.
    s->type("x");  // any key leaves
    s->wait_quiet();
    EXPECT_FALSE(s->contains("help line 1"));
    s->type("x");
    ASSERT_TRUE(s->wait_exit());
    EXPECT_EQ(s->exit_status(), 0);
}

TEST_F(Pager, FortyLinesPageForwardAndBack)
{
    auto s = start("help", 40, "forty");
    EXPECT_EQ(s->region(23, 0, 1, 80), first_legend);
    // A page holds 16 lines, rows 6 to 21.
    EXPECT_EQ(s->region(21, 3, 1, 12), "help line 16");

    s->type("x");  // not a page key and the text is long: nothing happens
    s->wait_quiet();
    EXPECT_EQ(s->region(6, 3, 1, 12), "help line 1 ");

    s->key(Key::PageDown);
    s->wait_quiet();
    EXPECT_EQ(s->region(6, 3, 1, 12), "help line 17");
    EXPECT_EQ(s->region(23, 0, 1, 80), middle_legend);

    // "n" pages forward like Page Down, and "p" below pages back like Page Up.
    s->type("n");
    s->wait_quiet();
    EXPECT_EQ(s->region(6, 3, 1, 12), "help line 33");
    EXPECT_EQ(s->region(13, 3, 1, 12), "help line 40");
    EXPECT_EQ(s->region(14, 2, 1, 20), std::string(20, ' '));  // rest of the page blank
    EXPECT_EQ(s->region(23, 0, 1, 80), last_legend);

    s->key(Key::PageDown);  // last page: stays
    s->wait_quiet();
    EXPECT_EQ(s->region(6, 3, 1, 12), "help line 33");

    s->key(Key::PageUp);
    s->wait_quiet();
    EXPECT_EQ(s->region(6, 3, 1, 12), "help line 17");
    s->type("p");
    s->wait_quiet();
    EXPECT_EQ(s->region(6, 3, 1, 12), "help line 1 ");
    EXPECT_EQ(s->region(21, 3, 1, 12), "help line 16");
    EXPECT_EQ(s->region(23, 0, 1, 80), first_legend);

    s->key(Key::Escape);  // taken only after the escape delay
    EXPECT_TRUE(s->wait_gone("help line"));
    s->type("x");
    ASSERT_TRUE(s->wait_exit());
}

TEST_F(Pager, ThirtyTwoLinesHaveTwoPages)
{
    // 32 lines fill exactly two pages of 16, with the last-page legend on the second.
    auto s = start("help", 32, "thirtytwo");
    s->key(Key::PageDown);
    s->wait_quiet();
    EXPECT_EQ(s->region(6, 3, 1, 12), "help line 17");
    EXPECT_EQ(s->region(21, 3, 1, 12), "help line 32");
    EXPECT_EQ(s->region(23, 0, 1, 80), last_legend);
    s->key(Key::PageDown);
    s->wait_quiet();
    EXPECT_EQ(s->region(6, 3, 1, 12), "help line 17");
    // "q" leaves the pager like Escape, without the escape delay.
    s->type("q");
    s->wait_quiet();
    EXPECT_FALSE(s->contains("help line"));
}

TEST_F(Pager, PopupOfThreeLinesSitsAboveTheLegendRows)
{
    auto s = start("scr2win", 3, "three");
    // 7 rows from row 18, 62 columns from column 12
    EXPECT_EQ(s->region(19, 14, 1, 11), "help line 1");
    EXPECT_EQ(s->region(21, 14, 1, 11), "help line 3");
    EXPECT_EQ(s->region(23, 14, 1, 27), "Press any key to continue: ");
    EXPECT_EQ(s->cell(19, 14).fg, 0);
    EXPECT_EQ(s->cell(19, 14).bg, 6);
    EXPECT_EQ(s->region(18, 12, 1, 1), "\u250c");
    EXPECT_EQ(s->cell(19, 12).text, "\u2502");
    // The right corner at column 73 gives the 62 columns from column 12 through 73.
    EXPECT_EQ(s->cell(18, 73).text, "\u2510");
    // The cursor waits right after the 27-character prompt: column 14+27 = 41.
    EXPECT_EQ(s->cursor(), std::make_pair(23, 41));
    s->type("k");
    ASSERT_TRUE(s->wait_exit());
    EXPECT_EQ(s->exit_status(), 0);
}

TEST_F(Pager, PopupTooLongForTheScreenIsRefused)
{
    Options o;
    o.state_dir = fresh_state("pager-long-popup");
    write_upper(o.state_dir, "/etc/nurv/text/info/long", numbered(22));
    // 22 lines would put the top border above row 0, and the demo exits with 1 after reporting
    // newwin's error.
    Session s(o, {SCREEN_DEMO, "scr2win", "/etc/nurv/text/info/long"});
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_TRUE(s.contains("Error return from newwin in scr2win")) << s.text();

    // 21 lines still fit: the prompt sits on the last row
    Options p;
    p.state_dir = fresh_state("pager-21-popup");
    write_upper(p.state_dir, "/etc/nurv/text/info/fits", numbered(21));
    Session t(p, {SCREEN_DEMO, "scr2win", "/etc/nurv/text/info/fits"});
    ASSERT_TRUE(t.wait_text("Press any key to continue:")) << t.text();
    EXPECT_EQ(t.region(23, 14, 1, 26), "Press any key to continue:");
    EXPECT_EQ(t.region(1, 14, 1, 11), "help line 1");
    t.type(" ");
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_status(), 0);
}

// A help text the package did not install is said in the help window; the
// caller's screen goes on after a key (it used to end the whole program).
TEST_F(Pager, MissingHelpFileIsSaidInTheWindowAndReturns)
{
    // Both the pager and the popup take the missing file the same way.
    for (const char *mode : {"help", "scr2win"}) {
        SCOPED_TRACE(mode);
        Options o;
        o.state_dir = fresh_state(std::string("pager-missing-") + mode);
        Session s(o, {SCREEN_DEMO, mode, "/etc/nurv/text/info/nonesuch"});
        ASSERT_TRUE(s.wait_text("This help text cannot be shown:")) << s.text() << s.stderr_text();
        s.wait_quiet();
        EXPECT_TRUE(s.contains("/etc/nurv/text/info/nonesuch")) << s.text();
        EXPECT_TRUE(s.contains("No such file or directory")) << s.text();
        if (std::string(mode) == "help") {
            EXPECT_EQ(s.region(23, 0, 1, 80), short_legend);
        }
        s.type("x");
        // The pager returns to the demo, which then waits for its own key. scr2win ends the demo
        // after one key.
        if (std::string(mode) == "help") {
            // back with the caller, which waits for its own key
            ASSERT_TRUE(s.wait_gone("This help text cannot be shown:")) << s.text();
            s.type("x");
        }
        ASSERT_TRUE(s.wait_exit());
        EXPECT_EQ(s.exit_status(), 0);
    }
}

TEST(Frames, XtermGetsLineDrawingAndCp437TypesGetDoubleLines)
{
    if (!is_root())
        GTEST_SKIP();
    // Each terminal type sets the frame glyphs expected and the colour index that cyan arrives as.
    struct {
        const char *term;
        const char *corner, *hline, *vline;
        int fg;
    } cases[] = {{"xterm", "\u250c", "\u2500", "\u2502", 6}, {"linux", "\u250c", "\u2500", "\u2502", 6},
        // the SCO console numbers colours differently: cyan goes out as 3
        {"ansi", "\u2554", "\u2550", "\u2551", 3}, {"AT386", "\u2554", "\u2550", "\u2551", 6}};
    for (auto &c : cases) {
        Options o;
        o.state_dir = fresh_state(std::string("frame-") + c.term);
        o.term = c.term;
        o.charset = Charset::Utf8;
        Session s(o, {SCREEN_DEMO, "frame"});
        ASSERT_TRUE(s.wait_text("FRAME")) << c.term << "\n" << s.text() << s.stderr_text();
        s.wait_quiet();
        // The corner is at the window's origin, row 5 and column 10, as the demo's newwin places
        // it.
        EXPECT_EQ(s.cell(5, 10).text, c.corner) << c.term << "\n" << s.text();
        EXPECT_EQ(s.cell(5, 11).text, c.hline) << c.term;
        EXPECT_EQ(s.cell(6, 10).text, c.vline) << c.term;
        EXPECT_EQ(s.cell(5, 11).fg, c.fg) << c.term;  // cyan on black
        EXPECT_EQ(s.cell(5, 11).shown_bg(), 0) << c.term;
        s.type("x");
        ASSERT_TRUE(s.wait_exit());
    }
}

}  // namespace
