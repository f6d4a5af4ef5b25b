// The word grammar shared by the configuration files of both driver
// families: white-space separated words of at most WORD_MAX characters,
// integer literals with base detection, and the line layout of the writers.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int WORD_MAX = 49;

struct WordReader {
    FILE *fp = nullptr;
    int line = 1;  // newlines seen so far + 1
};

inline void word_reader_init(WordReader *wr, FILE *fp)
{
    wr->fp = fp;
    wr->line = 1;
}

// White space of the files: space, tab, newline, vertical tab, form feed,
// carriage return.
inline bool is_white(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads the next word into `word` (NUL-terminated). Returns 1, or 0 at end
// of file. The white space that ends a word is consumed; a longer run of
// characters is split after WORD_MAX characters; a word that the end of the
// file cuts off (no white space after it) is not returned.
int next_word(WordReader *wr, char word[WORD_MAX + 1]);

// The whole word as an integer literal: optional sign, then 0x/0X for
// hexadecimal, a leading 0 for octal, else decimal. Returns 0 and the value
// (modulo 2^64, so that callers cut it to their field's width), or -1 when
// the word is not entirely a number.
int parse_number(const char *word, uint64_t *value);

// A value word for a field that holds LO to HI: the number, or why not.
enum class NumberWord { Ok, NotNumber, OutOfRange };
NumberWord parse_in_range(const char *word, int64_t lo, int64_t hi, int64_t *value);

// Leading integer literal of a text, as strtol with base 0 reads it (0 when
// there is none), cut to 32 bits.
int32_t leading_number(const char *text);

// Writes one line: prefix (and a blank when neither the prefix ends nor the
// line starts with white space), the line, the suffix aligned to end at
// column 72 (tabs to multiples of 8), a newline. Empty or nullptr prefix
// and suffix leave the line as it is.
void emit_line(FILE *fp, const char *prefix, const char *line, const char *suffix);
