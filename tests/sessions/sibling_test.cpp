// A sibling family's dialogue as vexainst starts it on a terminal: the
// second family's board form, then the shared driver built and installed
// with that family's boards in its tables.
#include <gtest/gtest.h>

#include <string>

#include "screen_harness.h"

using namespace screentest;

namespace {

// Called after each awaited screen and before the next keystroke, so input follows a screen that
// wait_quiet has let settle.
void settle(Session &s) { s.wait_quiet(400, 20000); }

class Siblings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test here runs vexainst in an emulated root, so each one is skipped rather than
        // failed when the process is not root.
        if (!is_root())
            GTEST_SKIP() << "runs vexainst in an emulated root (needs root)";
    }
};

TEST_F(Siblings, WaveletDialogueThroughTheBoardFormEndsInTheInstalledDriver)
{
    Options o;
    o.state_dir = fresh_state("sibling-wavx");
    Session s(o, {VEXAINST, "-s", "-i"});
    ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
    settle(s);
    EXPECT_TRUE(s.contains("Nurv Wavelet Installation")) << s.text();
    // F5 leaves the board form, and the next screen to wait for is the Nscreen/Altpin form.
    s.key(Key::F5);
    ASSERT_TRUE(s.wait_text("Nscreen/Altpin", 20000)) << s.text();
    settle(s);
    s.type(" ");  // no multiplexer
    settle(s);
    s.key(Key::F5);

    // The kernel rebuild prompts get a longer wait than the forms, and the final continue prompt
    // longer still, since the build runs before it appears.
    ASSERT_TRUE(s.wait_text("Do you want to rebuild the kernel now (y/n)? ", 60000)) << s.text();
    s.type("y");
    ASSERT_TRUE(s.wait_text("Do you really want to rebuild the kernel now (y/n)? ", 20000)) << s.text();
    s.type("y");
    ASSERT_TRUE(s.wait_text("Press any key to continue: ", 120000)) << s.text();
    s.type(" ");
    ASSERT_TRUE(s.wait_exit(30000)) << s.text();
    EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();

    // value_or("") turns a missing wavxconf into an empty string, so the find below fails and
    // prints the empty text instead of stopping the test.
    std::string conf = read_upper(o.state_dir, "/etc/nurv/vexa/wavxconf").value_or("");
    EXPECT_NE(conf.find("board\tNurv_Wavelet"), std::string::npos) << conf;
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/nurv/vexa/WAVX"));
    // A finished run must leave the WAVX marker and no ABORT marker; the abandoned run below
    // expects the reverse.
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/vexa/ABORT"));

    std::string report;
    // Runs the installed kernel with -report inside the root; a zero exit and these lines show the
    // driver's tables hold exactly one board.
    EXPECT_EQ(run_in_root(o.state_dir, {"/stand/unix", "-report"}, &report), 0) << report;
    EXPECT_NE(report.find("vexa: boards 1 "), std::string::npos) << report;
    EXPECT_NE(report.find("vexa: board 1 type "), std::string::npos) << report;
    EXPECT_TRUE(has_line(report, "vexa: consistent")) << report;
}

TEST_F(Siblings, AbandonedFirstDialogueLeavesNoFile)
{
    Options o;
    o.state_dir = fresh_state("sibling-abandon");
    Session s(o, {VEXAINST, "-r", "-i"});
    ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
    settle(s);
    // Escape on the first board form abandons the dialogue before any input is given.
    s.key(Key::Escape);
    ASSERT_TRUE(s.wait_exit(30000)) << s.text();
    EXPECT_EQ(s.exit_status(), 0) << s.stderr_text();
    // Abandoning leaves only the ABORT marker, with no pczkconf, no PCZK marker and no generated
    // space.c.
    EXPECT_TRUE(upper_exists(o.state_dir, "/etc/nurv/vexa/ABORT"));
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/vexa/pczkconf"));
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/nurv/vexa/PCZK"));
    EXPECT_FALSE(upper_exists(o.state_dir, "/etc/conf/pack.d/vexa/space.c"));
}

// The second family's own installation script opens the board form of the
// machine's bus, starting a first installation from the device names.
TEST_F(Siblings, SecondFamilyScriptOpensTheFormOfTheBus)
{
    // Each bus gets its own fresh state directory, and SCOPED_TRACE names the bus in any failure.
    for (bool mc : {false, true}) {
        SCOPED_TRACE(mc ? "MicroChannel" : "AT bus");
        Options o;
        o.state_dir = fresh_state(mc ? "install-mczz" : "install-pczz");
        o.bus = mc ? Bus::MicroChannel : Bus::At;
        Session s(o, {"/etc/nurv/install.pczz"});
        ASSERT_TRUE(s.wait_text("Board Configuration", 20000)) << s.text();
        settle(s);
        EXPECT_TRUE(s.contains("Installation")) << s.text();
        // The I/O Address field is shown only on the AT bus form.
        EXPECT_EQ(s.contains("I/O Address"), !mc) << s.text();
        const char *conf = mc ? "/etc/nurv/mczz/mczzconf" : "/etc/nurv/pczz/pczzconf";
        // These default lines are already in the file while the form is still open, before any key
        // is sent.
        EXPECT_EQ(read_upper(o.state_dir, conf).value_or(""),
            "config_begin\nttyname term/i\ncuname term/i\nprname pri\naltpin 0\nconfig_end\n");
        s.key(Key::Escape);
        ASSERT_TRUE(s.wait_exit(20000)) << s.text();
        // Escaping this script exits with status 1, whereas abandoning vexainst above exits with
        // 0.
        EXPECT_EQ(s.exit_status(), 1);
    }
}

}  // namespace
