// The word reader and number syntax shared by both configuration files.
#include "config_test_util.h"

namespace {

// Reads text through a WordReader over the stream from open_text and collects each word next_word
// returns, stopping when it returns false. When lines is given, wr.line is recorded right after
// each word, so the tests see the line count as it stood once that word ended.
std::vector<std::string> words_of(const std::string &text, std::vector<int> *lines = nullptr)
{
    FILE *fp = open_text(text);
    WordReader wr;
    word_reader_init(&wr, fp);
    // One more than WORD_MAX, leaving room for the terminating NUL that push_back relies on.
    char word[WORD_MAX + 1];
    std::vector<std::string> out;
    while (next_word(&wr, word)) {
        out.push_back(word);
        if (lines)
            lines->push_back(wr.line);
    }
    fclose(fp);
    return out;
}

using Words = std::vector<std::string>;

TEST(NextWord, SplitsOnAllWhiteSpace)
{
    EXPECT_EQ(words_of(" a\tb\nc\vd\fe\rf \n"), (Words{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(words_of(""), Words{});
    EXPECT_EQ(words_of(" \n\t "), Words{});
}

TEST(NextWord, NulBytesAreSkipped)
{
    // The explicit length of 8 keeps the embedded NULs, which a plain literal would cut at the
    // first one. "ab" coming out whole shows a NUL is dropped, not treated as a separator.
    EXPECT_EQ(words_of(std::string("a\0b \0 c\n", 8)), (Words{"ab", "c"}));
    EXPECT_EQ(words_of(std::string("\0\0\n", 3)), Words{});
}

TEST(NextWord, WordCutOffByEndOfFileIsNotReturned)
{
    EXPECT_EQ(words_of("one two"), Words{"one"});
    EXPECT_EQ(words_of("one two\n"), (Words{"one", "two"}));
}

TEST(NextWord, CountsNewlinesIncludingTheEndingOne)
{
    std::vector<int> lines;
    EXPECT_EQ(words_of("a\n\nb c\r\nd\n", &lines), (Words{"a", "b", "c", "d"}));
    // Each number is taken after the character that ended the word. "a" ends on its newline,
    // giving 2. "b" and "c" end on a blank and a carriage return, both still 3. "d" ends on the
    // final newline, giving 5.
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 3, 5}));
}

TEST(NextWord, LongRunsSplitAt49)
{
    const std::string a49(49, 'a'), b11(11, 'b');
    EXPECT_EQ(words_of(a49 + b11 + "\n"), (Words{a49, b11}));
    EXPECT_EQ(words_of(a49 + "\n"), Words{a49});
    EXPECT_EQ(words_of(a49 + " \n\n x\n"), (Words{a49, "x"}));
    // 49 characters and then the end of the file: cut off like any word
    EXPECT_EQ(words_of(a49), Words{});
    // 99 characters with no newline: two full 49-character pieces come back, and the trailing "1"
    // is cut off by the end of the file.
    EXPECT_EQ(words_of(a49 + a49 + "1"), (Words{a49, a49}));
    std::vector<int> lines;
    words_of(a49 + "\n\nx\n", &lines);
    EXPECT_EQ(lines, (std::vector<int>{3, 4}));
}

TEST(ParseNumber, BaseDetectionAndWholeWord)
{
    struct {
        const char *word;
        bool ok;
        int64_t value;
    } cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-42", true, -42},
        {"+7", true, 7},
        {"0x1f", true, 31},
        {"0X1F", true, 31},
        {"-0x10", true, -16},
        {"01000", true, 512},
        {"0x3g0", false, 0},
        {"09", false, 0},
        {"0x", false, 0},
        {"x1", false, 0},
        {"-", false, 0},
        {"12abc", false, 0},
        {"1 ", false, 0},
        {"0xd0000", true, 0xd0000},
    };
    for (const auto &c : cases) {
        // Preset so that a passing parse has to overwrite it; the value is only compared for cases
        // that should succeed.
        uint64_t v = 12345;
        EXPECT_EQ(parse_number(c.word, &v) == 0, c.ok) << c.word;
        if (c.ok) {
            EXPECT_EQ((int64_t)v, c.value) << c.word;
        }
    }
}

// Matches strtol with base 0. A leading 0x means hex and a leading 0 means octal, trailing junk is
// ignored, and "abc" gives 0.
TEST(LeadingNumber, AsStrtolReadsIt)
{
    EXPECT_EQ(leading_number("0x40"), 64);
    EXPECT_EQ(leading_number("010"), 8);
    EXPECT_EQ(leading_number("12abc"), 12);
    EXPECT_EQ(leading_number("abc"), 0);
    EXPECT_EQ(leading_number("-5"), -5);
}

}  // namespace
