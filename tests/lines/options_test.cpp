// The multiplexer and altpin choices: their files and the tree's settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config_test_util.h"
#include "vexainst/lines/lines.h"
#include "vexainst/vexabuild.h"

using namespace lines;

namespace {
// Each test gets an empty directory named after itself under TEST_TMP_DIR; the two option files
// inside it do not exist until put writes them.
class NscrOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears altpin nodes a previous test may have loaded, since read_nscr_options and
        // save_nscr_options look at the tree.
        free_tree();
        dir = std::string(TEST_TMP_DIR) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removes files left by an earlier run, so a missing file really is missing.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        install = dir + "/nscrinstall";
        count = dir + "/nscrno";
    }
    void TearDown() override { free_tree(); }
    void put(const std::string &path, const std::string &text) { std::ofstream(path) << text; }
    std::string get(const std::string &path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Loads a configuration holding one altpin line per value; read_text must return 0 or the test
    // stops.
    void altpins(std::initializer_list<int> values)
    {
        std::string text = "config_begin\n";
        for (int v : values)
            text += "altpin " + std::to_string(v) + "\n";
        ASSERT_EQ(read_text(text + "config_end\n"), 0);
    }
    std::string dir, install, count;
};

TEST_F(NscrOptionsTest, DefaultsWithoutFiles)
{
    // With neither file present every field takes its default.
    NscrOptions o = read_nscr_options(install.c_str(), count.c_str());
    EXPECT_EQ(o.install, "Yes");
    EXPECT_EQ(o.devices, "32");
    EXPECT_EQ(o.altpin, "Off");
}

TEST_F(NscrOptionsTest, FilesReadWithoutBlanksAndZeroCountIsDefault)
{
    put(install, " No \n");
    // A count of 0 reads as the default 32.
    put(count, "0");
    EXPECT_EQ(read_nscr_options(install.c_str(), count.c_str()).devices, "32");
    // Blanks are dropped inside the number too, so " 1 28" reads as 128; the install file's " No "
    // comes back as the three-character choice "No ".
    put(count, " 1 28\n");
    NscrOptions o = read_nscr_options(install.c_str(), count.c_str());
    EXPECT_EQ(o.install, "No ");
    EXPECT_EQ(o.devices, "128");
}

TEST_F(NscrOptionsTest, AltpinOnWhenAnySettingIsOne)
{
    // One altpin set to 1 among several is enough for "On ".
    altpins({0, 1});
    EXPECT_EQ(read_nscr_options(install.c_str(), count.c_str()).altpin, "On ");
}

TEST_F(NscrOptionsTest, SaveWritesFilesFlagAndEveryAltpin)
{
    altpins({0, 0});
    // get compares whole file contents, so the files must hold the bare values with no newline.
    save_nscr_options({"Yes", "64", "On "}, install.c_str(), count.c_str());
    EXPECT_EQ(get(install), "Yes");
    EXPECT_EQ(get(count), "64");
    EXPECT_TRUE(nscr_install_chosen);
    EXPECT_EQ(nscr_device_count, 64);
    int seen = 0;
    for (NODE *n = first_node(); n; n = n->next)
        if (n->type == ALTPIN_NODE) {
            EXPECT_EQ(n->s.value, 1);
            seen++;
        }
    // Both altpin nodes loaded by altpins({0, 0}) must have been set to 1, not just the first.
    EXPECT_EQ(seen, 2);
    // Saving "Off" must return every altpin to 0, and "No " must clear the install flag.
    save_nscr_options({"No ", "8", "Off"}, install.c_str(), count.c_str());
    EXPECT_EQ(get(install), "No ");
    EXPECT_EQ(get(count), "8");
    EXPECT_FALSE(nscr_install_chosen);
    for (NODE *n = first_node(); n; n = n->next) {
        if (n->type == ALTPIN_NODE) {
            EXPECT_EQ(n->s.value, 0);
        }
    }
}
}  // namespace
