// The shell runner and the whole-file writers.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/builddir.h"
#include "support/shell.h"
#include "support/terminal.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path &p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(SCRATCH_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        target = dir / "vexaconf";
        std::ofstream(target) << "old contents\n";
        chmod(target.c_str(), 0600);
    }
    fs::path dir, target;
};

TEST_F(Files, AtomicWriteReplacesWholeAndKeepsTheMode)
{
    ASSERT_TRUE(write_atomic(target.c_str(), [](FILE *f) { return fputs("new contents\n", f) >= 0; }));
    EXPECT_EQ(slurp(target), "new contents\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(dir / "vexaconf.new"));
}

TEST_F(Files, FailedWriteLeavesTheOldFile)
{
    // the filler gives up half way
    EXPECT_FALSE(write_atomic(target.c_str(), [](FILE *f) {
        fputs("half", f);
        return false;
    }));
    EXPECT_EQ(slurp(target), "old contents\n");
    EXPECT_FALSE(fs::exists(dir / "vexaconf.new"));

    // a directory where the new file would go
    fs::create_directory(dir / "vexaconf.new");
    EXPECT_FALSE(write_atomic(target.c_str(), [](FILE *f) { return fputs("x\n", f) >= 0; }));
    EXPECT_EQ(slurp(target), "old contents\n");
    fs::remove(dir / "vexaconf.new");
    // kept for the message at the program's end, with the reason
    ASSERT_FALSE(failed_writes().empty());
    EXPECT_EQ(failed_writes().back(), target.string() + ": File exists");

    // a source that cannot be read replaces nothing
    EXPECT_FALSE(copy_atomic((dir / "missing").c_str(), target.c_str()));
    EXPECT_EQ(slurp(target), "old contents\n");
}

TEST_F(Files, CopyIsByteForByte)
{
    std::string big;
    for (int i = 0; i < 3000; i++)
        big += "line " + std::to_string(i) + "\n";
    std::ofstream(dir / "vexaconf.bak") << big;
    ASSERT_TRUE(copy_atomic((dir / "vexaconf.bak").c_str(), target.c_str()));
    EXPECT_EQ(slurp(target), big);
}

// While the screen is up a tool's output must not reach the terminal, yet
// our own output must: a fatal message or curses' reset still gets there.
TEST(Shell, HiddenCommandKeepsOurOutputOnTheTerminal)
{
    fs::path out = fs::path(SCRATCH_DIR) / "shell-out";
    fs::create_directories(out.parent_path());
    fflush(stdout);
    int saved = dup(1);
    FILE *f = fopen(out.c_str(), "w");
    ASSERT_NE(f, nullptr);
    dup2(fileno(f), 1);

    screen_active = true;  // as while curses owns the terminal
    int hidden = sh("echo from-the-tool; echo also >&2; exit 3");
    screen_active = false;
    printf("ours\n");
    fflush(stdout);
    int shown = sh("echo shown");

    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    fclose(f);
    ASSERT_TRUE(WIFEXITED(hidden));
    EXPECT_EQ(WEXITSTATUS(hidden), 3);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(slurp(out), "ours\nshown\n");
}

// The package commands keep their text; only /tmp as a directory of their
// own files becomes the build directory.
TEST(Shell, TmpInCommandsBecomesTheBuildDirectory)
{
    const std::string d = "/tmp/nurvAb12Cd";
    const struct {
        const char *cmd, *want;
    } cases[] = {
        {"cd /tmp;/etc/conf/bin/idinstall -a vexa >/tmp/instlog 2>&1;echo $? >/tmp/nurvlog",
            "cd /tmp/nurvAb12Cd;/etc/conf/bin/idinstall -a vexa >/tmp/nurvAb12Cd/instlog 2>&1;echo $? "
            ">/tmp/nurvAb12Cd/nurvlog"},
        {"cp /etc/nurv/vexa/Driver.o /tmp/Driver.o", "cp /etc/nurv/vexa/Driver.o /tmp/nurvAb12Cd/Driver.o"},
        {"echo \"vex1 vexadl c 0\" > /tmp/Node", "echo \"vex1 vexadl c 0\" > /tmp/nurvAb12Cd/Node"},
        {"/etc/conf/bin/idinstall -e -d vexa 2>/tmp/vexa.err",
            "/etc/conf/bin/idinstall -e -d vexa 2>/tmp/nurvAb12Cd/vexa.err"},
        {"rm -f /tmp/instlog /tmp/nurvlog>/dev/null",
            "rm -f /tmp/nurvAb12Cd/instlog /tmp/nurvAb12Cd/nurvlog>/dev/null"},
        {"cd /tmp", "cd /tmp/nurvAb12Cd"},
        // not a directory of ours: a longer name, a path that only ends in tmp
        {"ls /tmpfiles /var/tmp/x", "ls /tmpfiles /var/tmp/x"},
        {"/usr/sbin/pmadm -l | grep '/dev/term/[cd][0-9][0-9][ms]' >/tmp/remlist.vexa",
            "/usr/sbin/pmadm -l | grep '/dev/term/[cd][0-9][0-9][ms]' >/tmp/nurvAb12Cd/remlist.vexa"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(with_tmp_as(c.cmd, d), c.want) << c.cmd;
}

TEST(Shell, FirstLineOnly)
{
    std::string line = "stale";
    ASSERT_TRUE(sh_first_line("printf 'one\\ntwo\\n'", line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(sh_first_line("true", line));
    EXPECT_EQ(line, "");
}

}  // namespace
