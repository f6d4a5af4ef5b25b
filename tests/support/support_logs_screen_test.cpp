// The log review and relink windows on a pseudo-terminal in the emulated root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "screen_harness.h"

using namespace screentest;

namespace {

// Runs support_demo in the emulated root; files put under state + "/tmp" are what the program sees
// as /tmp.
class LogScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!is_root())
            GTEST_SKIP() << "screen tests run the programs in an emulated root (needs root)";
        // The state name includes the test's name, so tests do not share a state directory.
        state = fresh_state(std::string("support-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(state + "/tmp");
    }
    void put_tmp(const std::string &name, const std::string &text) { std::ofstream(state + "/tmp/" + name) << text; }
    // Starts SUPPORT_DEMO with a single command word, using this test's state directory.
    std::unique_ptr<Session> start(const std::string &what)
    {
        Options o;
        o.state_dir = state;
        return std::make_unique<Session>(o, std::vector<std::string>{SUPPORT_DEMO, what});
    }
    std::string state;
};

// Both a status of 0 and a missing nurvlog make check_log return 0 without showing the question.
TEST_F(LogScreens, SuccessOrNoStatusAsksNothing)
{
    put_tmp("nurvlog", "0\n");
    auto s = start("check_log");
    ASSERT_TRUE(s->wait_exit()) << s->text();
    EXPECT_TRUE(s->contains("check_log 0")) << s->text();
    EXPECT_FALSE(s->contains("There were errors"));

    std::filesystem::remove(state + "/tmp/nurvlog");
    s = start("check_log");
    ASSERT_TRUE(s->wait_exit()) << s->text();
    EXPECT_TRUE(s->contains("check_log 0")) << s->text();
}

// Status 1 shows the question. A key other than y or n rings the bell and keeps asking, and n ends
// with check_log returning 2.
TEST_F(LogScreens, FailureAsksUntilYesOrNo)
{
    put_tmp("nurvlog", "1\n");
    auto s = start("check_log");
    ASSERT_TRUE(s->wait_text("Do you want to review the error log file (y/n)? ")) << s->text();
    s->wait_quiet();
    // window at row 16, column 7: text at rows 18 and 19, column 9
    EXPECT_EQ(s->region(18, 9, 1, 49), "There were errors encountered during the process.");
    EXPECT_EQ(s->region(19, 9, 1, 48), "Do you want to review the error log file (y/n)? ");
    s->type("x");
    s->wait_quiet();
    // The bell count is cumulative over the session; one so far.
    EXPECT_EQ(s->bell_count(), 1);
    EXPECT_FALSE(s->exited());
    s->type("n");
    ASSERT_TRUE(s->wait_exit());
    EXPECT_TRUE(s->contains("check_log 2")) << s->text();
}

// Upper-case Y is accepted. The list shows the items log_menu_lines makes: the empty line is
// dropped, the tab pads "second" to column 8, and the 100 z's are split into 64 and 21.
TEST_F(LogScreens, ReviewListsTheLogAndMoves)
{
    // an exit status of 2 is a failure as well
    put_tmp("nurvlog", "2\n");
    put_tmp("instlog", "first line\n\nsecond\tline\n" + std::string(100, 'z') + "\n");
    auto s = start("review_log");
    ASSERT_TRUE(s->wait_text("(y/n)?")) << s->text();
    s->type("Y");
    ASSERT_TRUE(s->wait_text("first line")) << s->text();
    s->wait_quiet();
    // window at row 5, column 0; items from row 6, column 1 after the mark
    EXPECT_EQ(s->region(6, 2, 1, 10), "first line");
    EXPECT_EQ(s->region(7, 2, 1, 12), "second  line");
    EXPECT_EQ(s->region(8, 2, 1, 64), std::string(64, 'z'));
    EXPECT_EQ(s->region(9, 2, 1, 21), std::string(21, 'z'));
    EXPECT_EQ(s->region(10, 0, 1, 1), "\u2514");  // four items: the frame closes below them
    // The selected item is bold with foreground 7 on background 4; unselected items use foreground
    // 2.
    Cell selected = s->cell(6, 2);
    EXPECT_TRUE(selected.bold);
    EXPECT_EQ(selected.fg, 7);
    EXPECT_EQ(selected.bg, 4);
    EXPECT_EQ(s->cell(7, 2).fg, 2);

    // k moves up and j moves down; moving past either end rings the bell and leaves the mark where
    // it was.
    s->type("k");  // first line: nowhere to go
    s->wait_quiet();
    EXPECT_EQ(s->bell_count(), 1);
    EXPECT_TRUE(s->cell(6, 2).bold);
    s->type("j");
    s->wait_quiet();
    EXPECT_EQ(s->cell(7, 2).bg, 4);
    // The item that was left loses the selection background.
    EXPECT_EQ(s->cell(6, 2).shown_bg(), 0);
    // Three downs from item 2: two moves reach item 4, and the third rings the second bell.
    s->key(Key::Down, 3);  // two more lines, then a bell on the last
    s->wait_quiet();
    EXPECT_EQ(s->bell_count(), 2);
    EXPECT_EQ(s->cell(9, 2).bg, 4);
    s->type("q");
    ASSERT_TRUE(s->wait_exit());
    // check_log returned 1 after the yes, and view_log returned 0 after q.
    EXPECT_TRUE(s->contains("check_log 1 view_log 0")) << s->text();
}

// Only empty lines means no items, so view_log ends the program itself with status 1 and a message
// naming the log.
TEST_F(LogScreens, EmptyLogEndsTheProgram)
{
    put_tmp("instlog", "\n\n");
    auto s = start("view_log");
    ASSERT_TRUE(s->wait_exit());
    EXPECT_EQ(s->exit_status(), 1);
    EXPECT_TRUE(s->contains("Error encountered from checking file: /tmp/instlog")) << s->text();
}

TEST_F(LogScreens, RelinkDeclined)
{
    auto s = start("relink_kernel");
    ASSERT_TRUE(s->wait_text("Do you really want to rebuild the kernel now (y/n)? ")) << s->text();
    s->wait_quiet();
    // window at row 5, column 5, 71 columns wide: title centred at 35 - 8
    EXPECT_EQ(s->region(5, 5 + 27, 1, 15), " Relink Kernel ");
    // The title cell is bold with foreground 7 on background 1.
    Cell title = s->cell(5, 33);
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.fg, 7);
    EXPECT_EQ(title.bg, 1);
    EXPECT_EQ(s->region(6, 7, 1, 52), "Do you really want to rebuild the kernel now (y/n)? ");
    s->type("n");
    ASSERT_TRUE(s->wait_exit());
    EXPECT_TRUE(s->contains("relink_kernel done"));
    // Declining runs nothing, so relink_log is never written.
    EXPECT_FALSE(read_state_tmp(state, "relink_log"));
}

TEST_F(LogScreens, RelinkRunsIdbuildAndReviewsItsLog)
{
    // This idbuild prints a message and exits 1. Owner permissions are added below so the script
    // can run.
    write_upper(state, "/etc/conf/bin/idbuild", "#!/bin/sh\necho \"idbuild: cannot link the kernel\"\nexit 1\n");
    std::filesystem::permissions(
        state + "/upper/etc/conf/bin/idbuild", std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    // a link planted where the log goes must not be followed
    std::filesystem::create_symlink("/etc/victim", state + "/tmp/instlog");
    write_upper(state, "/etc/victim", "precious\n");
    auto s = start("relink_kernel");
    ASSERT_TRUE(s->wait_text("(y/n)?")) << s->text();
    s->type("y");
    // A failed idbuild brings up the error question under the reboot notice; answering y shows
    // idbuild's output as a list item.
    ASSERT_TRUE(s->wait_text("Do you want to review the error log file (y/n)? ")) << s->text();
    // the tab takes the text from column 2 of the window to column 8
    EXPECT_EQ(s->region(8, 13, 1, 40), "The UNIX Operating System kernel will be");
    EXPECT_TRUE(s->contains("to include your configuration changes during"));
    EXPECT_TRUE(s->contains("the next system reboot."));
    s->type("y");
    ASSERT_TRUE(s->wait_text("idbuild: cannot link the kernel")) << s->text();
    s->type("q");
    ASSERT_TRUE(s->wait_exit());
    EXPECT_EQ(read_state_tmp(state, "relink_log").value_or("-"), "0\n");
    // The logs were the run's own, in its private directory, which went
    // with it: the link in /tmp was not used.
    EXPECT_FALSE(read_state_tmp(state, "nurvlog"));
    // No build directory may be left behind in the state.
    EXPECT_TRUE(build_dirs_left(state).empty());
    EXPECT_EQ(read_upper(state, "/etc/victim").value_or("-"), "precious\n");
}

// A successful idbuild skips the error question and waits for any key; no instlog is left in /tmp.
TEST_F(LogScreens, RelinkSucceedsAndWaitsForAKey)
{
    write_upper(state, "/etc/conf/bin/idbuild", "#!/bin/sh\necho built\n");
    std::filesystem::permissions(
        state + "/upper/etc/conf/bin/idbuild", std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    auto s = start("relink_kernel");
    ASSERT_TRUE(s->wait_text("(y/n)?")) << s->text();
    s->type("Y");
    ASSERT_TRUE(s->wait_text("Press any key to continue: ")) << s->text();
    // row 8 of the window
    EXPECT_EQ(s->region(13, 7, 1, 27), "Press any key to continue: ");
    EXPECT_FALSE(s->contains("There were errors"));
    s->type(" ");
    ASSERT_TRUE(s->wait_exit());
    EXPECT_FALSE(read_state_tmp(state, "instlog"));
    EXPECT_EQ(read_state_tmp(state, "relink_log").value_or("-"), "0\n");
}

}  // namespace
