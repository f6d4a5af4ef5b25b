// Speed and link codes, speed texts, choice lists and concentrator limits.
#include <gtest/gtest.h>

#include <string>

#include "vexainst/dialogue.h"
#include "vexainst/lines/lines.h"

using namespace lines;

namespace {
// One expected result: the cable and speed text as a screen shows them, the board kind (vexz true
// for VEX/Z), and the line and link codes speed_code must give.
struct CodeCase {
    const char *cable, *speed;
    bool vexz;
    int line, link;
};

// Every connection with every speed text, for both board kinds.
const CodeCase code_cases[] = {
    {"8W/Direct    ", "2400  ", false, 3, 3},
    {"8W/Direct    ", "4800  ", false, 4, 4},
    {"8W/Direct    ", "9600  ", false, 5, 5},
    {"8W/Direct    ", "19.2K ", false, 6, 6},
    {"8W/Direct    ", "38.4K ", false, 7, 7},
    {"8W/Direct    ", "57.6K ", false, 8, 8},
    {"8W/Direct    ", "76.8K ", false, 9, 9},
    {"8W/Direct    ", "115K  ", false, 10, 10},
    {"8W/Direct    ", "230K  ", false, 11, 11},
    {"8W/Direct    ", "460K  ", false, 12, 12},
    {"8W/Direct    ", "920K  ", false, 13, 13},
    {"8W/Direct    ", "1.2M  ", false, 14, 14},
    {"8W/Direct", "1.2M", true, 14, 14},
    {"8W/Direct", "2400", true, 3, 3},
    {"8W/Direct", "1.843M", true, 70, 70},
    {"8W/Direct", "2.458M", true, 71, 71},
    {"8W/Direct", "3.686M", true, 72, 72},
    {"8W/Direct", "7.373M", true, 73, 73},
    {"8W/Direct", "10M   ", true, 74, 74},
    // not found: K/Z has no VEX/Z speeds
    {"8W/Direct", "10M   ", false, 14, 14},
    {"8W/Direct", "14.4K ", true, 75, 75},
    {"8W/RS422Modem", "2400  ", false, 15, 3},
    {"8W/RS422Modem", "4800  ", false, 16, 4},
    {"8W/RS422Modem", "9600  ", false, 17, 5},
    {"8W/RS422Modem", "14.4K ", false, 33, 6},
    {"8W/RS422Modem", "19.2K ", false, 18, 6},
    {"8W/RS422Modem", "38.4K ", false, 19, 7},
    {"8W/RS422Modem", "57.6K ", false, 20, 8},
    {"8W/RS422Modem", "76.8K ", false, 21, 9},
    {"8W/RS422Modem", "115K  ", false, 22, 10},
    {"8W/RS422Modem", "230K  ", false, 23, 11},
    {"8W/RS422Modem", "460K  ", true, 24, 12},
    {"8W/RS422Modem", "920K  ", true, 25, 13},
    {"8W/RS422Modem", "1.2M  ", true, 26, 14},
    {"8W/RS422Modem", "10M   ", true, 26, 14},
    {"8W/RS232Modem", "2400  ", false, 35, 3},
    {"8W/RS232Modem", "4800  ", false, 36, 4},
    {"8W/RS232Modem", "9600  ", false, 37, 5},
    {"8W/RS232Modem", "14.4K ", false, 38, 6},
    {"8W/RS232Modem", "19.2K ", false, 39, 6},
    {"8W/RS232Modem", "38.4K ", true, 40, 7},
    {"8W/RS232Modem", "57.6K ", true, 41, 8},
    {"8W/RS232Modem", "64.1K ", false, 42, 9},
    {"8W/RS232Modem", "76.8K ", true, 43, 9},
    {"8W/RS232Modem", "1.2M  ", false, 43, 9},
    {"4W/Direct    ", "230K  ", false, 1, 1},
    {"4W/Direct    ", "460K  ", false, 2, 2},
    {"4W/Direct    ", "920K  ", false, 2, 2},
    {"4W/Direct    ", "1.2M  ", false, 2, 2},
    {"4W/Direct    ", "230K  ", true, 1, 1},
    {"4W/Direct    ", "460K  ", true, 2, 2},
    {"4W/Direct    ", "920K  ", true, 67, 67},
    {"4W/Direct    ", "1.843M", true, 69, 69},
    {"4W/Direct    ", "2400  ", true, 69, 69},
    // a cable the lists do not hold is taken as 8W/Direct
    {"Fibre", "1.2M  ", false, 14, 14},
};

TEST(SpeedCodes, EveryConnectionAndSpeed)
{
    for (const CodeCase &c : code_cases) {
        SpeedCode got = speed_code(c.cable, c.speed, c.vexz);
        // The message names cable, speed and board kind, since one loop checks every row.
        EXPECT_EQ(got.line, c.line) << c.cable << " " << c.speed << (c.vexz ? " VEX/Z" : " K/Z");
        EXPECT_EQ(got.link, c.link) << c.cable << " " << c.speed << (c.vexz ? " VEX/Z" : " K/Z");
    }
}

// Every text a speed list offers maps back from its own code.
TEST(SpeedCodes, TextOfEveryListedCodeRoundTrips)
{
    // Walks every cable of cable_list(false), the four-entry list, for both board kinds.
    for (bool vexz : {false, true})
        for (List cables = cable_list(false); *cables; cables++)
            for (List s = speed_list(*cables, vexz); *s; s++) {
                // Only the line code is checked against speed_text; the link code has no text of
                // its own here.
                int code = speed_code(*cables, *s, vexz).line;
                EXPECT_EQ(speed_text(code), *s) << *cables << " " << *s;
            }
}

TEST(SpeedCodes, TextsOfStoredCodes)
{
    // Several stored codes share a text: 0, 60 and 61 all show "115K  ". Codes with no text,
    // including 75, 34, negative codes and 127, show six blanks.
    const std::pair<int, const char *> cases[] = {
        {0, "115K  "},
        {60, "115K  "},
        {61, "115K  "},
        {62, "230K  "},
        {63, "230K  "},
        {64, "460K  "},
        {65, "460K  "},
        {66, "920K  "},
        {68, "1.843M"},
        {67, "920K  "},
        {69, "1.843M"},
        {74, "10M   "},
        {33, "14.4K "},
        {42, "64.1K "},
        {75, "      "},
        {34, "      "},
        {-3, "      "},
        {127, "      "},
    };
    for (auto [code, text] : cases)
        EXPECT_EQ(speed_text(code), text) << code;
}

TEST(SpeedCodes, LineWithoutSpeedOrCable)
{
    // A fresh line node has neither has_speed nor has_cable, so the defaults apply: "9600  " with
    // true and "1.2M  " with false. A null line gives the same result as a fresh node.
    NODE *l = make_node(LINE_NODE);
    EXPECT_EQ(line_speed_text(l, true), "9600  ");
    EXPECT_EQ(line_speed_text(l, false), "1.2M  ");
    EXPECT_EQ(line_speed_text(nullptr, false), "1.2M  ");
    EXPECT_EQ(line_cable_text(l), "8W/Direct    ");
    // The stored speed counts only once has_speed is set; 21 is the code the table gives RS422 at
    // "76.8K ".
    l->l.speed = 21;
    l->l.has_speed = 1;
    EXPECT_EQ(line_speed_text(l, false), "76.8K ");
    set_text(&l->l.cable, "8W/RS422Modem");
    l->l.has_cable = 1;
    EXPECT_EQ(line_cable_text(l), "8W/RS422Modem");
    // The node was never appended to the tree, so free_tree would not release it.
    free(l->l.cable);
    free(l);
}

// Each default is the last entry of its speed list. On 4W/Direct, K/Z stops at "460K  " while
// VEX/Z goes on to "1.843M".
TEST(ChoiceLists, DefaultsAreTheLastEntries)
{
    EXPECT_STREQ(default_speed("8W/Direct    ", true), "10M   ");
    EXPECT_STREQ(default_speed("8W/RS422Modem", true), "1.2M  ");
    EXPECT_STREQ(default_speed("8W/RS232Modem", true), "76.8K ");
    EXPECT_STREQ(default_speed("4W/Direct    ", true), "1.843M");
    EXPECT_STREQ(default_speed("8W/Direct    ", false), "1.2M  ");
    EXPECT_STREQ(default_speed("8W/RS422Modem", false), "1.2M  ");
    EXPECT_STREQ(default_speed("8W/RS232Modem", false), "76.8K ");
    EXPECT_STREQ(default_speed("4W/Direct    ", false), "460K  ");
    EXPECT_EQ(list_size(cable_list(true)), 3);
    EXPECT_EQ(list_size(cable_list(false)), 4);
    EXPECT_EQ(list_size(speed_list("8W/Direct", true)), 17);
}

// next_choice returns the entry after the match and wraps from the last entry to the first. An
// unpadded text matches its padded entry. A text not in the list, such as blanks or "64K   ",
// gives the first entry.
TEST(ChoiceLists, NextChoiceWrapsAndStartsOverOnUnknown)
{
    List l = cable_list(false);
    EXPECT_EQ(next_choice(l, "8W/Direct"), "4W/Direct    ");
    EXPECT_EQ(next_choice(l, "8W/RS232Modem"), "8W/Direct    ");
    EXPECT_EQ(next_choice(l, "      "), "8W/Direct    ");
    EXPECT_EQ(next_choice(speed_list("4W/Direct", false), "64K   "), "230K  ");
}

// The five speeds above 1.2M listed here are refused; "1.2M  ", slower speeds and a blank field
// are accepted.
TEST(ChoiceLists, KhubRefusedSpeeds)
{
    for (const char *s : {"1.843M", "2.458M", "3.686M", "7.373M", "10M   "})
        EXPECT_TRUE(khub_refused_speed(s)) << s;
    for (const char *s : {"1.2M  ", "920K  ", "      "})
        EXPECT_FALSE(khub_refused_speed(s)) << s;
}

// conc_limit reads the boards in the tree, so board appends each typed node it makes; SetUp and
// TearDown free them.
class Limits : public ::testing::Test {
protected:
    void SetUp() override { free_tree(); }
    void TearDown() override { free_tree(); }
    NODE *board(int type)
    {
        NODE *b = make_node(BOARD_NODE);
        b->b.brdtype = static_cast<int8_t>(type);
        b->b.has_type = 1;
        append_node(b);
        return b;
    }
};

TEST_F(Limits, ByScreenBoardAndDim)
{
    // Only the K/Z board later gets a dimmod setting; the VEX/Z board is there so the tree holds
    // more than one board.
    NODE *kz = board(KZ_ISA);
    board(VEXZ_ISA);
    EXPECT_EQ(conc_limit(LineScreen::Basic, KZ_ISA), 8);
    EXPECT_EQ(conc_limit(LineScreen::Basic, GRID_EISA), 8);
    EXPECT_EQ(conc_limit(LineScreen::Basic, VEXZ_PCI), 14);
    EXPECT_EQ(conc_limit(LineScreen::Custom, VEXZ_MC), 14);
    // With dimmod "Yes" on a board, the Basic limit rises from 8 to 14 even for GRID_ISA, which
    // has no board in the tree; the Custom limit for K/Z stays 8.
    set_text(&kz->b.dimmod, "Yes");
    EXPECT_EQ(conc_limit(LineScreen::Basic, KZ_ISA), 14);
    EXPECT_EQ(conc_limit(LineScreen::Basic, GRID_ISA), 14);
    EXPECT_EQ(conc_limit(LineScreen::Custom, KZ_ISA), 8);
}

// The arguments are the value of the field being left, the concentrators and modules counted
// elsewhere, and the limit. A value too large is lowered to the limit minus the others: 8 - 5
// gives 3.
TEST(CountCheck, Corrections)
{
    // K/Z Basic: 5 on line 1, line 2 left at 4 becomes 3
    CountCheck c = check_conc_count(4, 5, 8);
    EXPECT_TRUE(c.corrected);
    EXPECT_EQ(c.value, 3);
    EXPECT_FALSE(check_conc_count(4, 4, 8).corrected);
    // both lines 0: the field being left becomes 1
    c = check_conc_count(0, 0, 8);
    EXPECT_TRUE(c.corrected);
    EXPECT_EQ(c.value, 1);
    EXPECT_FALSE(check_conc_count(0, 1, 8).corrected);
    // VEX/Z custom with 4 EBI modules: 10 concentrators together at most
    c = check_conc_count(8, 2 + 4, 14);
    EXPECT_EQ(c.value, 8);
    EXPECT_FALSE(c.corrected);
    c = check_conc_count(8, 3 + 4, 14);
    EXPECT_TRUE(c.corrected);
    EXPECT_EQ(c.value, 7);
    // others already beyond the limit (a stored board): nothing fits
    c = check_conc_count(2, 15, 14);
    // Here 14 - 15 is -1, yet the value stops at 0.
    EXPECT_EQ(c.value, 0);
}
}  // namespace
