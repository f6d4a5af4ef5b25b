/*
 * Tests colour-attribute support: how TERMOPTS is parsed for a terminal type into three option
 * flags, the attribute color_attr builds from a base attribute and a foreground/background pair
 * under different terminals, a centring width and the SCO colour translation. A parameterised
 * table drives parse_termopts. The ColourAttr fixture opens one curses screen for the whole suite
 * and resets the colour state and TERMOPTS before each test, because color_attr keeps its settled
 * options and allocated pairs between calls. Colours are read back through pair_content, so the
 * checks see what curses actually stored.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/attribs.h"

namespace {

// One table row: the terminal type and TERMOPTS value given to parse_termopts, and the three flags
// it should settle.
struct OptsCase {
    const char *term;
    const char *termopts;  // nullptr: not set
    bool sco, rev, bw;
};

class TermoptsRules : public ::testing::TestWithParam<OptsCase> { };

TEST_P(TermoptsRules, SettleOptions)
{
    const OptsCase &c = GetParam();
    ColourOptions o = parse_termopts(c.term, c.termopts);
    EXPECT_EQ(o.sco_colors, c.sco) << c.term << " / " << (c.termopts ? c.termopts : "(unset)");
    EXPECT_EQ(o.rev_colors, c.rev);
    EXPECT_EQ(o.bw, c.bw);
}

// Defaults come from the type alone: ansi gets SCO and reversed colours, AT386 reversed colours
// only, xterm neither, and an empty TERMOPTS clears them. Sections are type:options separated by
// ';', and options are comma lists where '!' negates. Later options override earlier ones, so
// sco_colors,!sco_colors ends false. Here !att_colors turns SCO colours on, and unknown words such
// as junk change nothing.
INSTANTIATE_TEST_SUITE_P(Table, TermoptsRules,
    ::testing::Values(OptsCase{"ansi", nullptr, true, true, false}, OptsCase{"AT386", nullptr, false, true, false},
        OptsCase{"xterm", nullptr, false, false, false}, OptsCase{"ansi", "", false, false, false},
        OptsCase{"xterm", "vt100:bw;xterm:rev_colors", false, true, false},
        OptsCase{"vt100", "vt100:bw;xterm:rev_colors", false, false, true},
        // no section names vt220: the last section has no ';' so its options apply
        OptsCase{"vt220", "vt100:bw;xterm:rev_colors", false, true, false},
        OptsCase{"vt220", "vt100:bw;xterm:rev_colors;", false, false, false},
        OptsCase{"vt220", "bw", false, false, true}, OptsCase{"xterm", "sco_colors,!sco_colors", false, false, false},
        // "!att_colors" is read as a section name here, so only "bw" applies
        OptsCase{"xterm", "!att_colors:rev_colors;bw", false, false, true},
        OptsCase{"xterm", "!att_colors,rev_colors", true, true, false},
        OptsCase{"xterm", "att_colors,!rev_colors,!bw,junk", false, false, false},
        // a type that is only a prefix of a section name does not match it
        OptsCase{"xterm", "xterm-color:bw;", false, false, false}));

// color_attr needs a curses terminal with colours; one is opened on /dev/null.
class ColourAttr : public ::testing::Test {
protected:
    // The screen, its two streams and the colour start-up are shared by every test in the suite;
    // newterm is given the type explicitly, so the TERM values the tests set do not choose the
    // curses terminal.
    static void SetUpTestSuite()
    {
        out_ = fopen("/dev/null", "w");
        in_ = fopen("/dev/null", "r");
        screen_ = newterm("xterm-256color", out_, in_);
        ASSERT_NE(screen_, nullptr);
        start_color();
    }
    // endwin comes before delscreen, and the streams are closed only after curses has let go of
    // the screen.
    static void TearDownTestSuite()
    {
        endwin();
        delscreen(screen_);
        fclose(out_);
        fclose(in_);
    }
    // color_attr settles its options once and keeps its pair table, so each test starts from a
    // reset state with no TERMOPTS and sees only its own TERM and options.
    void SetUp() override
    {
        reset_colour_state();
        unsetenv("TERMOPTS");
    }
    // Returns the foreground and background curses holds for the pair inside an attribute, so a
    // test compares real colours rather than just pair numbers.
    static std::pair<short, short> colours(attr_t a)
    {
        short f = -1, b = -1;
        pair_content(static_cast<short>(PAIR_NUMBER(a)), &f, &b);
        return {f, b};
    }
    static SCREEN *screen_;
    static FILE *out_, *in_;
};
SCREEN *ColourAttr::screen_;
FILE *ColourAttr::out_;
FILE *ColourAttr::in_;

TEST_F(ColourAttr, AnsiDropsAltcharsetAndTranslatesColours)
{
    setenv("TERM", "ansi", 1);
    // Under ansi the alternate character set bit is dropped and the colours go through the SCO
    // translation, so blue becomes red while white stays white; as the first allocation after the
    // reset, the pair is 1.
    attr_t a = color_attr(A_ALTCHARSET, COLOR_BLUE, COLOR_WHITE);
    EXPECT_EQ(a & A_ALTCHARSET, 0u);
    EXPECT_EQ(PAIR_NUMBER(a), 1);
    EXPECT_EQ(colours(a), (std::pair<short, short>{COLOR_RED, COLOR_WHITE}));
}

TEST_F(ColourAttr, AT386ReversesColoursOfReverseAttributes)
{
    setenv("TERM", "AT386", 1);
    // Under AT386 a reverse attribute gets foreground and background swapped in its pair, while a
    // bold attribute keeps them in order.
    attr_t a = color_attr(A_REVERSE, COLOR_WHITE, COLOR_BLUE);
    EXPECT_TRUE(a & A_REVERSE);
    EXPECT_EQ(colours(a), (std::pair<short, short>{COLOR_BLUE, COLOR_WHITE}));
    attr_t plain = color_attr(A_BOLD, COLOR_WHITE, COLOR_BLUE);
    EXPECT_EQ(colours(plain), (std::pair<short, short>{COLOR_WHITE, COLOR_BLUE}));
}

TEST_F(ColourAttr, XtermKeepsAltcharset)
{
    setenv("TERM", "xterm", 1);
    attr_t a = color_attr(A_ALTCHARSET, COLOR_CYAN, COLOR_BLACK);
    EXPECT_TRUE(a & A_ALTCHARSET);
    EXPECT_EQ(colours(a), (std::pair<short, short>{COLOR_CYAN, COLOR_BLACK}));
}

TEST_F(ColourAttr, BwReturnsTheBaseAttribute)
{
    setenv("TERM", "xterm", 1);
    setenv("TERMOPTS", "bw", 1);
    // With bw no pair is allocated, and the base attribute comes back unchanged.
    EXPECT_EQ(color_attr(A_BOLD | A_BLINK, COLOR_WHITE, COLOR_RED), A_BOLD | A_BLINK);
}

TEST_F(ColourAttr, OptionsAreSettledOnceAndPairsReused)
{
    setenv("TERM", "xterm", 1);
    // The first call settles the options from xterm with no TERMOPTS, so the later bw setting has
    // no effect. The same colours give the same pair whatever the base attribute, while swapped
    // colours need a new pair.
    attr_t first = color_attr(A_NORMAL, COLOR_GREEN, COLOR_WHITE);
    setenv("TERMOPTS", "bw", 1);  // too late: already settled
    attr_t again = color_attr(A_BOLD, COLOR_GREEN, COLOR_WHITE);
    EXPECT_EQ(PAIR_NUMBER(first), PAIR_NUMBER(again));
    EXPECT_NE(PAIR_NUMBER(color_attr(A_NORMAL, COLOR_WHITE, COLOR_GREEN)), PAIR_NUMBER(first));
}

TEST_F(ColourAttr, ThirtyThirdPairIsRefused)
{
    setenv("TERM", "xterm", 1);
    int n = 0;
    testing::internal::CaptureStderr();
    // Allocates 32 distinct pairs, numbered 1 to 32 in allocation order: f runs from 0 to 3, and b
    // from 0 to 7 for each f.
    for (short f = 0; f < 8 && n < 32; f++)
        for (short b = 0; b < 8 && n < 32; b++, n++)
            EXPECT_EQ(PAIR_NUMBER(color_attr(A_NORMAL, f, b)), n + 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    // White on white (7, 7) was not among the 32, so it is the thirty-third pair: color_attr
    // prints the message on stderr and still keeps the base attribute bits.
    attr_t extra = color_attr(A_BOLD, COLOR_WHITE, COLOR_WHITE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Couldn't allocate color pair\n");
    EXPECT_EQ(extra & A_BOLD, A_BOLD);
    // a known pair still resolves when the table is full
    EXPECT_EQ(PAIR_NUMBER(color_attr(A_NORMAL, 0, 0)), 1);
}

TEST(Centre, Column)
{
    // The expected values follow (first − second) / 2 rounded down, and 0 when the second is
    // larger: (62 − 27) / 2 = 17, (80 − 0) / 2 = 40, and 10 − 30 is negative, giving 0.
    EXPECT_EQ(centre_column_width(62, 27), 17);
    EXPECT_EQ(centre_column_width(78, 30), 24);
    EXPECT_EQ(centre_column_width(10, 30), 0);
    EXPECT_EQ(centre_column_width(80, 0), 40);
}

TEST(Sco, TranslationSwapsRedBlueAndYellowCyan)
{
    // Indexed by curses colour: 1 and 4 swap places, as do 3 and 6, while 0, 2, 5 and 7 map to
    // themselves.
    const short want[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (short c = 0; c < 8; c++)
        EXPECT_EQ(sco_colour(c), want[c]);
}

}  // namespace
