// What the removal program takes from the port monitor listing and the
// printer files before anything reaches the shell, and which files, letters
// and drivers a removal takes along.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "config/vexa.h"
#include "vexarmv/rules.h"

namespace {

// Feeds each option letter to select_option in turn, so every later letter acts on a Selection
// that already holds the earlier ones.
Selection selection(const char *options)
{
    Selection s;
    for (const char *o = options; *o; o++)
        select_option(s, *o);
    return s;
}

// The program title comes from the last option given, while window_family picks by a fixed order
// whatever the option order: for "sea" the named family is Corvane but the window is VEXA, and for
// "sa" the window is Corvane. A repeated letter counts once, as "ee" gives one family.
TEST(Options, LastOptionGivesTheTextsTheWindowFollowsAFixedOrder)
{
    struct {
        const char *options;
        size_t count;
        const char *program_title;
        const char *window_title;
    } cases[] = {
        {"e", 1, " VEXA Removal Program", " VEXA Removal "},
        {"a", 1, " Corvane Removal Program", " Corvane Removal "},
        {"r", 1, " PCZK Removal Program", " PC/Zk Removal "},
        {"s", 1, " Wavelet Removal Program", " Wavelet Removal "},
        {"sa", 2, " Corvane Removal Program", " Corvane Removal "},
        {"asr", 3, " PCZK Removal Program", " PC/Zk Removal "},
        {"sea", 3, " Corvane Removal Program", " VEXA Removal "},
        {"ee", 1, " VEXA Removal Program", " VEXA Removal "},
    };
    for (const auto &c : cases) {
        Selection s = selection(c.options);
        EXPECT_EQ(s.families.size(), c.count) << c.options;
        EXPECT_STREQ(s.named->removal_title, c.program_title) << c.options;
        EXPECT_STREQ(window_family(s)->removal_window, c.window_title) << c.options;
    }
    // Letters no family answers to select nothing, so named stays null.
    EXPECT_EQ(selection("xq").named, nullptr);
}

// A removal is the last one unless an unselected family still has its marker set; the markers of
// the families being removed do not count.
TEST(Options, LastFamilyWhenNoOtherMarkerStays)
{
    // Markers in the order of families(): vexa, corv, wavx, pczk.
    struct {
        const char *options;
        std::vector<bool> marked;
        bool last;
    } cases[] = {
        {"e", {true, false, false, false}, true},
        {"s", {true, false, true, false}, false},
        // Only another family's marker: that family must get its driver back.
        {"e", {false, false, false, true}, false},
        // Two families removed together, or no marker at all.
        {"as", {false, true, true, false}, true},
        {"e", {false, false, false, false}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(is_last_family(selection(c.options), c.marked), c.last) << c.options;
}

// Cases that fail to parse expect both tags to stay empty.
struct PmCase {
    const char *line;
    PmLine want;
    const char *pmtag;
    const char *svctag;
};

// Lines with fewer than six words are Short, a third word of 20 characters is LongWord while 19
// passes, and semicolons, "$(", quotes or a leading dash make a line Unsafe. Letters, digits,
// underscore, dot and hyphen pass.
TEST(PortMonitorLines, TakeTheFirstAndThirdWordOnlyWhenSafe)
{
    const std::string long_tag(20, 'x');
    const std::string max_tag(19, 'x');
    const std::string long_line = "ttymon3 ttymon " + long_tag + " u root /dev/term/a01m";
    const std::string max_line = "ttymon3 ttymon " + max_tag + " u root /dev/term/a01m";
    const PmCase cases[] = {
        {"ttymon3        ttymon         a01m           u    root     /dev/term/a01m - - /usr/bin/login #x", PmLine::Ok,
            "ttymon3", "a01m"},
        {"ttymon3\tttymon\ta01m\tu\troot\t/dev/term/a01m", PmLine::Ok, "ttymon3", "a01m"},
        {"ttymon3 ttymon a01m u root", PmLine::Short, "", ""},
        {"", PmLine::Short, "", ""},
        {long_line.c_str(), PmLine::LongWord, "", ""},
        {max_line.c_str(), PmLine::Ok, "ttymon3", max_tag.c_str()},
        {"ttymon3 ttymon a01m;reboot u root /dev/term/a01m", PmLine::Unsafe, "", ""},
        {"$(reboot) ttymon a01m u root /dev/term/a01m", PmLine::Unsafe, "", ""},
        {"ttymon3 ttymon -x u root /dev/term/a01m", PmLine::Unsafe, "", ""},
        {"ttymon3 ttymon 'a' u root /dev/term/a01m", PmLine::Unsafe, "", ""},
        {"tty_mon.3 ttymon a-01m u root /dev/term/a01m", PmLine::Ok, "tty_mon.3", "a-01m"},
    };
    for (const PmCase &c : cases) {
        // A fresh PmService for each case, so the empty-tag checks show that a refused line leaves
        // the tags untouched.
        PmService s;
        EXPECT_EQ(parse_pm_line(c.line, s), c.want) << c.line;
        EXPECT_EQ(s.pmtag, c.pmtag) << c.line;
        EXPECT_EQ(s.svctag, c.svctag) << c.line;
    }
    // Both tags go into the pmadm command unquoted, which is why the parser lets through only
    // plain words.
    EXPECT_EQ(pm_remove_command({"ttymon3", "a01m"}), "/usr/sbin/pmadm -r -p ttymon3 -s a01m >/dev/null");
}

// The letters become a bracket expression ahead of two digits and an m or s.
TEST(PortMonitorLines, VexaListingFollowsTheLetters)
{
    // No letters give no listing at all rather than a pattern with an empty bracket.
    EXPECT_EQ(vexa_pm_listing("cde"), "/usr/sbin/pmadm -l | grep '/dev/term/[cde][0-9][0-9][ms]' >/tmp/remlist.vexa");
    // "[]" would open a bracket that takes the machine's /dev/term/00s.
    EXPECT_EQ(vexa_pm_listing(""), "");
}

struct PrinterCase {
    const char *name;
    std::string text;
    bool broken;
    std::vector<std::string> names;
    std::vector<std::string> refused;
};

// Builds one seven-line group with the given text as its fourth line.
std::string group(const std::string &fourth) { return "1\n2\n3\n" + fourth + "\n5\n6\n7\n"; }

// The name is the text before the first comma with trailing blanks dropped. A name of only blanks,
// or a line with no comma, gives no printer. A file whose lines do not fill whole groups of seven
// is broken and yields no names. Names with shell characters, or as long as the 15 letters here,
// go to refused. An empty file is not broken.
TEST(PrinterFiles, FourthLineOfEachGroupNamesAPrinter)
{
    const PrinterCase cases[] = {
        {"two groups", group("pra01,lp") + group("pra02 ,x"), false, {"pra01", "pra02"}, {}},
        {"eight blanks", group("        ,") + group("prb01,"), false, {"prb01"}, {}},
        {"no comma", group("pra01") + group("pra02,"), false, {"pra02"}, {}},
        {"group cut short", group("pra01,") + "1\n2\n3\npra02,\n", true, {}, {}},
        {"one line too many", group("pra01,") + "x\n", true, {}, {}},
        {"shell words", group("pr;reboot,") + group("$(x),") + group("pra03,"), false, {"pra03"},
            {"pr;reboot", "$(x)"}},
        {"too long", group("abcdefghijklmno,"), false, {}, {"abcdefghijklmno"}},
        {"empty file", "", false, {}, {}},
    };
    for (const PrinterCase &c : cases) {
        std::istringstream in(c.text);
        PrinterFile f = read_printer_file(in);
        EXPECT_EQ(f.broken, c.broken) << c.name;
        EXPECT_EQ(f.names, c.names) << c.name;
        EXPECT_EQ(f.refused, c.refused) << c.name;
    }
    // "2>&1 >/dev/null" sends error output to where standard output went before and throws
    // standard output away.
    EXPECT_EQ(lpadmin_remove_command("pra01"), "/usr/lib/lpadmin -x pra01 2>&1 >/dev/null");
}

// The vexa family takes only the Kz1.prnt file and corv only CORV1.prnt; the wavx, pczk and
// vexaconf files belong to neither.
TEST(PrinterFiles, EachFamilyTakesOnlyItsOwnFiles)
{
    const Family &vexa = *family_by_key("vexa");
    const Family &corv = *family_by_key("corv");
    struct {
        const char *file;
        bool vexa, corv;
    } cases[] = {
        {"Kz1.prnt", true, false},
        {"CORV1.prnt", false, true},
        {"WAVX.prnt", false, false},
        {"PCZKprnt", false, false},
        {"vexaconf", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(printer_file_of(c.file, vexa), c.vexa) << c.file;
        EXPECT_EQ(printer_file_of(c.file, corv), c.corv) << c.file;
    }
}

// Arguments are whether the multiplexer is installed, whether another driver uses it, and whether
// this is the last family. An installed one goes only when no other driver uses it and this is the
// last family.
TEST(Multiplexer, MayGoUnlessAnotherDriverStillUsesIt)
{
    struct {
        bool nscr, other, last, want;
    } cases[] = {
        {false, true, false, true},  // not installed: leftovers may always go
        {true, false, true, true},
        {true, true, true, false},
        {true, false, false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nscr_may_go(c.nscr, c.other, c.last), c.want) << c.nscr << c.other << c.last;
}

// Unit letters come from the id of each conc and module line in file order, each letter once, so
// the second "c" adds nothing.
TEST(Letters, ConcentratorsAndModulesInTreeOrder)
{
    // Clears any tree left by an earlier test, since the tree is shared state.
    free_tree();
    const std::string text = "config_begin\nboard Nurv_K/Z_(MC)\nline 0 speed 3\n"
                             "conc kz speed 3 nports 16 id c\nconc kz speed 3 nports 16 id d\n"
                             "module ports nports 8 id e\nconc kz speed 3 nports 8 id c\n"
                             "board Nurv_4k(PCI) nports 4\nconfig_end\n";
    // fmemopen lets read_config read the string as a FILE; the cast only meets its signature, as
    // the stream is opened for reading.
    FILE *fp = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
    ASSERT_EQ(read_config(fp), 0);
    fclose(fp);
    EXPECT_EQ(tree_unit_letters(), "cde");
    // After free_tree no letters are left.
    free_tree();
    EXPECT_EQ(tree_unit_letters(), "");
}

}  // namespace
