// The board screen as a person uses it: vexainst -e in the emulated root.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen_harness.h"

using namespace screentest;

namespace {

const char ONE_KZ[] =
    "config_begin\n"
    "board\tNurv_K/Z_(ISA)\n\tio 0x108\n\tmem 0x000D0000\n\tmethod Basic\n\tstatus No\n"
    "\tline 0\n\t\tcable 8W/Direct\n\t\tspeed 14\n\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n"
    "\t\t\tnports 16\n\t\t\tid a\n"
    "\tline 1\n\t\tcable 8W/Direct\n\t\tspeed 14\n\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n"
    "\t\t\tnports 16\n\t\t\tid b\n"
    "ttyname tty\ncuname cu\nprname pr\nmajor 0\naltpin 0\n"
    "config_end\n";

std::string two_boards(const char *io2)
{
    std::string s = ONE_KZ;
    std::string second = std::string("board\tNurv_Zvm_(ISA)\n\tio ") + io2 +
                         "\n\tmem 0x000D8000\n\tmethod Custom\n\tstatus Yes\n"
                         "\tmodule ports\n\t\tnports 16\n\t\tid c\n";
    s.insert(s.find("ttyname"), second);
    return s;
}

class BoardScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!is_root())
            GTEST_SKIP() << "screen tests run the programs in an emulated root (needs root)";
    }
    Options root(const std::string &name, const std::string &conf)
    {
        Options o;
        o.state_dir = fresh_state(name);
        write_upper(o.state_dir, "/etc/nurv/vexa/vexaconf", conf);
        return o;
    }
    // Starts vexainst -e (and extra options) and waits for the board screen.
    static void start(Session &s)
    {
        ASSERT_TRUE(s.wait_text("Board Configuration", 15000)) << s.text();
        ASSERT_TRUE(s.wait_quiet(300, 15000));
    }
    // Form row r is screen row r + 6, form column c screen column c + 8.
    static std::string form_text(const Session &s, int r, int c, int w) { return s.region(r + 6, c + 8, 1, w); }
};

TEST_F(BoardScreen, Probe)
{
    Options o = root("dlg-probe", two_boards("0x104"));
    Session s(o, {VEXAINST, "-e"});
    start(s);
    std::cout << s.text() << "\n";
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit());
    std::cout << "status " << s.exit_status() << " " << s.stderr_text() << "\n";
}

}  // namespace
