/*
 * Tests the log helpers on in-memory streams and scratch files: status_reports_error judges an
 * exit status, log_menu_lines turns a log into menu item strings, and tmp_prepare and tmp_create
 * open files without following planted links. Tables hold the parsing cases. Each TmpFiles test
 * gets its own emptied directory with a victim file whose text must survive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "support/logs.h"
#include "support/shell.h"

namespace {

// The first line is read with surrounding spaces and CR ignored. Only exactly 0, or nothing at
// all, counts as success; text that is not a number counts as failure.
TEST(LogStatus, WhatCountsAsFailure)
{
    struct {
        const char *text;
        bool error;
    } table[] = {
        {"0\n", false},
        {"1\n", true},
        {"127\n", true},
        {"10\n", true},
        // statuses that do not start with 1 are failures too
        {"2\n", true},
        {"255\n", true},
        // without the newline the status is still read
        {"1", true},
        {"0", false},
        {"", false},
        {"\n", false},
        {" 0 \r\n", false},
        {"abc\n", true},
        // only the first line counts
        {"0\n1\n", false},
    };
    for (auto &t : table) {
        std::istringstream in(t.text);
        // The row's text is printed on a mismatch so the failing case can be told apart.
        EXPECT_EQ(status_reports_error(in), t.error) << "'" << t.text << "'";
    }
}

// Wraps the text in a stream so each case can pass log_menu_lines a plain string.
std::vector<std::string> lines(const std::string &text)
{
    std::istringstream in(text);
    return log_menu_lines(in);
}

// A 100-byte line becomes two items: bytes 0 to 63, then from byte 79 the last 21. Bytes 64 to 78
// appear in neither item.
TEST(LogList, PiecesSkipsAndCuts)
{
    std::string hundred;
    for (int i = 0; i < 100; i++)
        hundred += static_cast<char>('a' + i % 26);
    auto l = lines(hundred + "\n");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], hundred.substr(0, 64));
    EXPECT_EQ(l[1], hundred.substr(79));

    l = lines("\n\nfirst\n\nx\nlast without newline");
    EXPECT_EQ(l, (std::vector<std::string>{"first", "x", "last without newline"}));
    // a piece of one byte is skipped even when it is not a newline
    EXPECT_TRUE(lines("\n\n\ny").empty());
}

TEST(LogList, UnprintableBytesAndLimit)
{
    // the menu library refuses names with control characters
    auto l = lines("idbuild:\terror\r\n\x1b[1mbold\n");
    // A tab pads to the next multiple of eight columns: after the 8-byte "idbuild:" that is 8
    // spaces. CR and ESC each become "?".
    EXPECT_EQ(l, (std::vector<std::string>{"idbuild:        error?", "?[1mbold"}));

    std::string many;
    for (int i = 0; i < 300; i++)
        many += "line " + std::to_string(i) + "\n";
    l = lines(many);
    ASSERT_EQ(l.size(), 255u);
    EXPECT_EQ(l.back(), "line 254");
}

class TmpFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Named after the running test so tests never share files; remove_all drops leftovers from
        // an earlier run.
        dir = std::filesystem::path(SCRATCH_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        victim = dir / "victim";
        std::ofstream(victim) << "precious\n";
    }
    std::string read(const std::filesystem::path &p)
    {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir, victim;
};

// The log path must end up an empty regular file, no longer a link, and tmp_create must write to a
// new file at the path, not through the link; victim keeps "precious".
TEST_F(TmpFiles, PlantedLinkIsReplacedNotFollowed)
{
    auto log = dir / "instlog";
    std::filesystem::create_symlink(victim, log);
    ASSERT_TRUE(tmp_prepare(log.c_str()));
    EXPECT_FALSE(std::filesystem::is_symlink(log));
    EXPECT_TRUE(std::filesystem::is_regular_file(log));
    EXPECT_EQ(std::filesystem::file_size(log), 0u);
    EXPECT_EQ(read(victim), "precious\n");

    auto tmp = dir / "tmpfile.svi";
    std::filesystem::create_symlink(victim, tmp);
    FILE *f = tmp_create(tmp.c_str());
    ASSERT_NE(f, nullptr);
    fputs("new\n", f);
    fclose(f);
    EXPECT_EQ(read(tmp), "new\n");
    EXPECT_EQ(read(victim), "precious\n");
}

// Preparing an existing log empties it; a directory at the path makes tmp_prepare fail and is left
// standing.
TEST_F(TmpFiles, OldContentIsGone)
{
    auto log = dir / "nurvlog";
    std::ofstream(log) << "1\n";
    ASSERT_TRUE(tmp_prepare(log.c_str()));
    EXPECT_EQ(read(log), "");
    // a directory in the way is not removed
    auto d = dir / "sub";
    std::filesystem::create_directory(d);
    EXPECT_FALSE(tmp_prepare(d.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(d));
}

}  // namespace
