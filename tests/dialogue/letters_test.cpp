// The port ID letter pool and the automatic choice of a letter.
#include <set>

#include "tree_fixture.h"

namespace {

// The stub shell answers "0" only for the ttya command, so a is left out of the pool. Every other
// letter answers "2" and stays. The command for p never runs, which is why 25 commands run, one
// for each letter but p.
TEST_F(TreeTest, PoolLeavesOutLettersWithTtyNodesAndNeverHoldsP)
{
    std::set<std::string> commands;
    build_letter_pool([&](const std::string &cmd, std::string &out) {
        commands.insert(cmd);
        out = cmd.find("/dev/ttya[") != std::string::npos ? "0" : "2";
        return true;
    });
    EXPECT_EQ(letter_pool(), "bcdefghijklmnoqrstuvwxyz");
    EXPECT_EQ(commands.size(), 25u);
    EXPECT_EQ(commands.count("ls /dev/ttya[0-9][0-9] >/dev/null 2>&1;echo $?"), 1u);
    EXPECT_EQ(commands.count("ls /dev/ttyp[0-9][0-9] >/dev/null 2>&1;echo $?"), 0u);
}

// A letter whose command cannot start is left out of the pool and writes one "err" line to stderr.
// Every other letter answers "1" here and stays, so only b is missing.
TEST_F(TreeTest, PoolLeavesOutLettersWhoseCommandCannotStart)
{
    testing::internal::CaptureStderr();
    build_letter_pool([](const std::string &cmd, std::string &out) {
        out = "1";
        return cmd.find("/dev/ttyb[") == std::string::npos;
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "err\n");
    EXPECT_EQ(letter_pool(), "acdefghijklmnoqrstuvwxyz");
}

TEST_F(TreeTest, PoolFromTheShell)
{
    // The real command on the host: ls finds no /dev/tty?NN for most letters.
    build_letter_pool();
    EXPECT_EQ(letter_pool().find('p'), std::string::npos);
    EXPECT_GE(letter_pool().size(), 20u);
}

// Builds one Zvm (ISA) board with one 16-port ports module per character of ids, in order, each
// taking that character as its ID.
std::string units(const std::string &ids)
{
    std::string s = "board Nurv_Zvm_(ISA) io 0x324 mem 0x000D8000 method Custom status Yes\n";
    for (char c : ids)
        s += std::string("module ports nports 16 id ") + c + "\n";
    return s;
}

TEST_F(TreeTest, NextFreeLetter)
{
    set_letter_pool("bcd");
    read(with_settings(units("ab")));
    EXPECT_EQ(next_free_letter(), 'c');  // a is not in the pool
    free_tree();
    // Every pool letter used; c by only two units.
    read(with_settings(units("bbbbbbcc") + units("dddddd")));
    EXPECT_EQ(next_free_letter(), 'c');
    free_tree();
    // With all three pool letters at six units, the test expects 'a', a letter outside the pool.
    read(with_settings(units("bbbbbbccccccdddddd")));
    EXPECT_EQ(next_free_letter(), 'a');
}

TEST_F(TreeTest, ExhaustedAndPosition)
{
    // Seven units make e exhausted, but six do not (see the second read below).
    read(with_settings(units("eeeeee") + units("e")));
    EXPECT_EQ(letter_use_count('e'), 7);
    EXPECT_TRUE(letter_exhausted('e'));
    EXPECT_FALSE(letter_exhausted('f'));
    free_tree();
    read(with_settings(units("eeeeee")));
    EXPECT_FALSE(letter_exhausted('e'));
    // letter_position counts from a = 0 with p skipped, so q is 15 rather than 16. The test
    // expects p to give 0, the same as a. pool_letter_after wraps from z back to a and steps from
    // o straight to q.
    EXPECT_EQ(letter_position('a'), 0);
    EXPECT_EQ(letter_position('q'), 15);  // p is skipped
    EXPECT_EQ(letter_position('p'), 0);
    EXPECT_EQ(pool_letter_after('z'), 'a');
    EXPECT_EQ(pool_letter_after('o'), 'q');
}

}  // namespace
