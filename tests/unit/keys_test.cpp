/*
 * Tests key handling for menus. translate_menu_key maps control codes and arrow keys to menu
 * driver requests and passes other keys through. read_key and read_menu_key read from a curses
 * screen whose input is a pipe the test writes to. Control-F followed by a digit reads as the
 * function key of that digit. Followed by anything else, the Control-F is dropped and the next key
 * is returned, translated by read_menu_key.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "support/common.h"

namespace {

TEST(MenuKeys, Translation)
{
    struct {
        int key, want;
    } table[] = {
        {8, REQ_PREV_MATCH},
        {26, REQ_PREV_MATCH},
        {KEY_UP, REQ_PREV_MATCH},
        {KEY_LEFT, REQ_PREV_MATCH},
        {10, REQ_NEXT_MATCH},
        {KEY_DOWN, REQ_NEXT_MATCH},
        {KEY_RIGHT, REQ_NEXT_MATCH},
        {14, REQ_NEXT_ITEM},
        {16, REQ_PREV_ITEM},
        {24, REQ_CLEAR_PATTERN},
        {KEY_LL, REQ_LAST_ITEM},
        {17, MENU_LEAVE_REQUEST},
        {'a', 'a'},
        {KEY_F(5), KEY_F(5)},
        {13, 13},
    };
    for (auto &t : table)
        EXPECT_EQ(translate_menu_key(t.key), t.want) << "key " << t.key;
    // MENU_LEAVE_REQUEST must lie above every menu driver request so that it cannot be taken for
    // one.
    EXPECT_GT(MENU_LEAVE_REQUEST, MAX_MENU_COMMAND);
}

// Keys come from a pipe that stands in for the terminal.
class KeyReading : public ::testing::Test {
protected:
    // Each test gets its own pipe and screen; cbreak and noecho let each byte reach the reader as
    // typed, without line buffering or echo.
    void SetUp() override
    {
        ASSERT_EQ(pipe(fds_), 0);
        in_ = fdopen(fds_[0], "r");
        out_ = fopen("/dev/null", "w");
        screen_ = newterm("xterm", out_, in_);
        ASSERT_NE(screen_, nullptr);
        cbreak();
        noecho();
    }
    void TearDown() override
    {
        endwin();
        delscreen(screen_);
        fclose(in_);
        fclose(out_);
        // The write end is closed last, after curses and the read stream are gone.
        close(fds_[1]);
    }
    // Writes all of s into the pipe at once; the keys are then read back in order.
    void type(const std::string &s) { ASSERT_EQ(write(fds_[1], s.data(), s.size()), (ssize_t)s.size()); }
    int fds_[2];
    FILE *in_ = nullptr, *out_ = nullptr;
    SCREEN *screen_ = nullptr;
};

TEST_F(KeyReading, ControlFDigitIsAFunctionKey)
{
    type("\x06"
         "5"
         "\x06"
         "0"
         "\x06"
         "x"
         "q");
    EXPECT_EQ(read_key(stdscr), KEY_F(5));
    EXPECT_EQ(read_key(stdscr), KEY_F(0));
    // Control-F followed by x yields just x, and the q after it is read separately.
    EXPECT_EQ(read_key(stdscr), 'x');
    EXPECT_EQ(read_key(stdscr), 'q');
}

TEST_F(KeyReading, MenuKeysTranslateAfterControlF)
{
    type("\x06"
         "9"
         "\x11"
         "\x06"
         "\x0e");
    EXPECT_EQ(read_menu_key(stdscr), KEY_F(9));
    // Control-Q (17) becomes MENU_LEAVE_REQUEST, as in the translation table.
    EXPECT_EQ(read_menu_key(stdscr), MENU_LEAVE_REQUEST);
    // Control-F followed by a non-digit: the second key, translated
    EXPECT_EQ(read_menu_key(stdscr), REQ_NEXT_ITEM);
}

}  // namespace
