// Regeneration runs on a system or a configuration that is not as it should
// be: each ends as the installer promises, with the terminal restored.
#include <gtest/gtest.h>

#include <string>

#include "screen_harness.h"

using namespace screentest;

namespace {

// Each case seeds its own state directory, runs vexainst in an emulated root through the screen
// harness and checks the exit status, the terminal and the files left behind.
class BadInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The emulated root needs real root rights, so without them every case is reported
        // skipped, not failed.
        if (!is_root())
            GTEST_SKIP() << "runs vexainst in an emulated root (needs root)";
    }
    static Options seeded(const std::string &name)
    {
        Options o;
        // The directory name comes from the case, so cases that run side by side do not share
        // state.
        o.state_dir = fresh_state(name);
        // A TRUE marker and a sample vexaconf make the vexa family appear installed and
        // configured.
        write_upper(o.state_dir, "/etc/nurv/vexa/VEXA", "TRUE\n");
        write_upper(o.state_dir, "/etc/nurv/vexa/vexaconf", sample("vexaconf"));
        return o;
    }
    // curses left full-screen mode: the alternate screen was left after it was entered.
    static void expect_terminal_restored(const Session &s)
    {
        const std::string &b = s.bytes();
        // rfind picks the last switch of each kind; a run that went back into full-screen mode
        // after leaving it fails the check.
        size_t enter = b.rfind("\033[?1049h");
        size_t leave = b.rfind("\033[?1049l");
        ASSERT_NE(leave, std::string::npos) << "full-screen mode was not left";
        EXPECT_TRUE(enter == std::string::npos || leave > enter);
    }
};

TEST_F(BadInput, NoMdeviceFileNorDirectoryWarnsAndTheBootScriptHasNoLookup)
{
    Options o = seeded("bad-nomdevice");
    // The svr4layout step must succeed before vexainst starts, or the case is meaningless.
    ASSERT_EQ(run_in_root(o.state_dir, {"/usr/sbin/svr4layout", "nomdevice"}), 0);
    Session s(o, {VEXAINST});
    ASSERT_TRUE(s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 60000)) << s.text();
    EXPECT_TRUE(s.contains("WARNING: This system does not have a mdevice file")) << s.text();
    EXPECT_TRUE(s.contains("and mdevice directory...")) << s.text();
    s.type("n");
    ASSERT_TRUE(s.wait_exit(20000)) << s.text();
    EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();
    expect_terminal_restored(s);
    // value_or("") turns a missing boot script into an empty string, which the next assertion
    // rejects.
    std::string rc = read_upper(o.state_dir, "/etc/rc2.d/S22vexa").value_or("");
    ASSERT_FALSE(rc.empty());
    EXPECT_EQ(rc.find("grep vexa"), std::string::npos);
    // rfind from position 0 is a starts-with test: with no mdevice the script begins with the $6
    // check and carries no lookup.
    EXPECT_EQ(rc.rfind("\nif [ -z \"$6\" ]\nthen exit 1\nfi\ndevmajor=$6\n", 0), 0u) << rc.substr(0, 200);
    EXPECT_EQ(read_state_tmp(o.state_dir, "relink_log").value_or(""), "1\n");
}

TEST_F(BadInput, MissingSizingFileEndsWithStatusOne)
{
    Options o = seeded("bad-nosiz");
    ASSERT_EQ(run_in_root(o.state_dir, {"/bin/rm", "/etc/nurv/vexa/vexa.siz"}), 0);
    Session s(o, {VEXAINST});
    ASSERT_TRUE(s.wait_exit(30000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);
    expect_terminal_restored(s);
    // A sizing failure must stop before the space file is written.
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/vexa/space.c"));
}

TEST_F(BadInput, MergedFamilyFileMissingOrBroken)
{
    Options o = seeded("bad-family-missing");
    // A PCZK marker without its pczkconf makes the merge fail at open: status 1 and the perror
    // text naming the file.
    write_upper(o.state_dir, "/etc/nurv/vexa/PCZK", "TRUE\n");
    Session s(o, {VEXAINST});
    ASSERT_TRUE(s.wait_exit(30000)) << s.text();
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_NE(s.stderr_text().find("/etc/nurv/vexa/pczkconf: No such file or directory"), std::string::npos)
        << s.stderr_text();
    expect_terminal_restored(s);

    Options p = seeded("bad-family-broken");
    write_upper(p.state_dir, "/etc/nurv/vexa/PCZK", "TRUE\n");
    // "eight" is not a number, so the parse fails; status 2 tells it apart from a file that cannot
    // be opened.
    write_upper(p.state_dir, "/etc/nurv/vexa/pczkconf", "config_begin\nboard Nurv_8k\n\tnports eight\n\tline 0\n");
    Session t(p, {VEXAINST});
    ASSERT_TRUE(t.wait_exit(30000)) << t.text();
    EXPECT_EQ(t.exit_status(), 2);
    // the newline that ends the value word is already counted
    EXPECT_EQ(t.stderr_text(), "parse, line 4: bad number for number of ports\n");
    expect_terminal_restored(t);
    EXPECT_FALSE(upper_exists(p.state_dir, "/etc/conf/pack.d/vexa/space.c"));
}

}  // namespace
