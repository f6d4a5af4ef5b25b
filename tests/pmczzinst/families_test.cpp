// The families and board types as the form and the build use them.
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "pmczzinst/families.h"
#include "pmczzinst/runflags.h"

namespace {

// pm_family_for gives precedence to its earliest true argument: all four true picks the pczz file,
// (false,true,…) picks pczk, (false,false,true,…) picks wavx, and only the last flag set picks the
// Corvane family. All false falls back to mczz.
TEST(Families, OptionsChooseTheFileInOrder)
{
    EXPECT_STREQ(pm_family_for(false, false, false, false).conf, "/etc/nurv/mczz/mczzconf");
    EXPECT_STREQ(pm_family_for(true, true, true, true).conf, "/etc/nurv/pczz/pczzconf");
    EXPECT_STREQ(pm_family_for(false, true, true, true).conf, "/etc/nurv/vexa/pczkconf");
    EXPECT_STREQ(pm_family_for(false, false, true, true).conf, "/etc/nurv/vexa/wavxconf");
    EXPECT_STREQ(pm_family_for(false, false, false, true).title_install, "Nurv Corvane Installation");
    // EXPECT_STREQ compares exactly, so the trailing space in this title is part of what is
    // pinned.
    EXPECT_STREQ(pm_family(PmFamilyKey::Pczz).title_change, "Nurv Zv/Zj Change/Show ");
    EXPECT_EQ(pm_family(PmFamilyKey::Mczz).max_boards, 4);
    EXPECT_EQ(pm_family(PmFamilyKey::Wavx).max_boards, 7);
}

TEST(Families, EveryChoiceIsAKnownTypeOfItsFamily)
{
    // For each family, every name in both its types and mc_types lists must resolve through
    // pm_board_type to a board type of that same family. Its default type must also be a known
    // name.
    for (const PmFamily &f : pm_families()) {
        // The braced list deduces a std::initializer_list, so types and mc_types must have the
        // same type for the loop to compile.
        for (auto list : {f.types, f.mc_types})
            for (const char *word : list) {
                const PmBoardType *t = pm_board_type(word);
                ASSERT_NE(t, nullptr) << word;
                EXPECT_EQ(t->family, f.key) << word;
            }
        EXPECT_NE(pm_board_type(f.default_type), nullptr) << f.name;
        // Each family offers at most seven io candidates.
        EXPECT_LE(f.io_candidates.size(), 7u);
    }
    EXPECT_EQ(pm_family(PmFamilyKey::Wavx).types.size(), 14u);
    EXPECT_EQ(pm_family(PmFamilyKey::Wavx).io_list.size(), 13u);
}

TEST(Families, TypeNamesIgnoreThePaddingOfTheField)
{
    // Trailing spaces from the padded form field do not change the lookup. An unknown name and the
    // lower-case spelling both give 0 ports, so the match is case-sensitive.
    EXPECT_EQ(pm_type_ports("Nurv_16j                   "), 16);
    EXPECT_EQ(pm_type_ports("Nurv_Wavelet_Plus_32(64K)"), 32);
    EXPECT_EQ(pm_type_ports("Nurv_2v(8K,MC,RS232)"), 2);
    EXPECT_EQ(pm_type_ports("Nurv_9x"), 0);
    EXPECT_EQ(pm_type_ports("nurv_16j"), 0);
}

TEST(Families, MemoryLists)
{
    // Each case pins a list's length and its first and last entries.
    struct {
        PmMemList list;
        size_t size;
        const char *first, *last;
    } cases[] = {
        {PmMemList::K8, 18, "0x0C0000", "0xF00000"},
        {PmMemList::K64Pc, 4, "0x0C0000", "0xD00000"},
        {PmMemList::K32, 9, "0x0A0000", "0x0F8000"},
        {PmMemList::K16, 25, "0x0A0000", "0xF70000"},
        {PmMemList::K32Wavelet, 17, "0x0A0000", "0xF70000"},
        {PmMemList::K64Wavelet, 13, "0x0A0000", "0xF70000"},
    };
    for (const auto &c : cases) {
        auto l = pm_memory_list(c.list);
        ASSERT_EQ(l.size(), c.size);
        EXPECT_EQ(l.front(), c.first);
        EXPECT_EQ(l.back(), c.last);
    }
    // Index 16 is the second-to-last entry of the 18-entry K8 list, and the seventeenth of K16.
    auto k8 = pm_memory_list(PmMemList::K8);
    EXPECT_EQ(k8[16], "0x0E0000");
    auto k16 = pm_memory_list(PmMemList::K16);
    EXPECT_EQ(k16[16], "0x0FC000");
    // PmMemList::None stands for no memory choices and yields an empty list.
    EXPECT_TRUE(pm_memory_list(PmMemList::None).empty());
}

}  // namespace

namespace {

// One command line with the family file, the form title and the microchannel flag it must produce.
struct FlagCase {
    std::vector<std::string> args;
    const char *conf;
    const char *title;
    bool microchannel;
};

TEST(Flags, OptionsFamilyAndTitle)
{
    // With no options or only unknown ones, the result is the Corvane install. "-c" switches to
    // Change/Show, and "-m" also sets microchannel. Combined letters such as "-pi" and "-as" act
    // like separate options. "-s -r" lands on pczk and "-as" on wavx, following the precedence
    // that pm_family_for shows.
    const FlagCase cases[] = {
        {{}, "/etc/nurv/vexa/corvconf", "Nurv Corvane Installation", false},
        {{"-x"}, "/etc/nurv/vexa/corvconf", "Nurv Corvane Installation", false},
        {{"-q", "-z"}, "/etc/nurv/vexa/corvconf", "Nurv Corvane Installation", false},
        {{"-c"}, "/etc/nurv/mczz/mczzconf", "Nurv Zv/Zj(MC) Change/Show ", false},
        {{"-m"}, "/etc/nurv/mczz/mczzconf", "Nurv Zv/Zj(MC) Change/Show ", true},
        {{"-i", "-m"}, "/etc/nurv/mczz/mczzconf", "Nurv Zv/Zj(MC) Installation", true},
        {{"-pi"}, "/etc/nurv/pczz/pczzconf", "Nurv Zv/Zj Installation", false},
        {{"-s", "-r"}, "/etc/nurv/vexa/pczkconf", "Nurv Zk Change/Show ", false},
        {{"-as"}, "/etc/nurv/vexa/wavxconf", "Nurv Wavelet Change/Show", false},
        {{"-a"}, "/etc/nurv/vexa/corvconf", "Nurv Corvane Change/Show", false},
    };
    for (const FlagCase &c : cases) {
        // argv[0] is the program name, as a real command line would have it.
        std::vector<std::string> words = {"pmczzinst"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char *> argv;
        // std::string::data() gives a writable char* (C++17). words is not resized after this, so
        // the pointers stay valid for the parse.
        for (std::string &w : words)
            argv.push_back(w.data());
        // The null terminator matches what main receives in argv[argc].
        argv.push_back(nullptr);
        PmFlags f = pm_parse_flags(static_cast<int>(words.size()), argv.data());
        // The label names only the first option; it is enough to tell the failing case apart.
        std::string label = words.size() > 1 ? words[1] : "(none)";
        EXPECT_STREQ(pm_flags_family(f).conf, c.conf) << label;
        EXPECT_STREQ(pm_flags_title(f), c.title) << label;
        EXPECT_EQ(f.microchannel, c.microchannel) << label;
    }
}

}  // namespace
