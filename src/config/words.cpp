#include "config/words.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Next character of the file; NUL bytes are dropped, so that every word is
// a C string of all its characters and never empty.
static int next_char(FILE *fp)
{
    int c;
    do
        c = getc(fp);
    while (c == '\0');
    return c;
}

int next_word(WordReader *wr, char word[WORD_MAX + 1])
{
    FILE *fp = wr->fp;
    int c;

    do {
        c = next_char(fp);
        if (c == EOF)
            return 0;
        if (c == '\n')
            wr->line++;
    } while (is_white(c));

    int n = 0;
    for (;;) {
        word[n++] = (char)c;
        if (n == WORD_MAX) {
            // Overlong run: return what we have, the rest becomes the next
            // word. Like any other word it needs something after it.
            int w = next_char(fp);
            if (w == EOF)
                return 0;
            while (is_white(w)) {
                if (w == '\n')
                    wr->line++;
                w = next_char(fp);
            }
            if (w != EOF)
                ungetc(w, fp);
            break;
        }
        c = next_char(fp);
        if (c == EOF)
            return 0;  // cut off by the end of the file
        if (is_white(c)) {
            if (c == '\n')
                wr->line++;
            break;
        }
    }
    word[n] = '\0';
    return 1;
}

static int digit_value(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// The sign and the base a number word starts with (0x: 16, 0: 8, else 10);
// where its figures begin.
static const char *number_start(const char *word, bool *neg, unsigned *base)
{
    const char *p = word;
    *neg = *p == '-';
    if (*p == '+' || *p == '-')
        p++;
    *base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digit_value((unsigned char)p[2]) < 16) {
        *base = 16;
        p += 2;
    } else if (p[0] == '0') {
        *base = 8;
    }
    return p;
}

int parse_number(const char *word, uint64_t *value)
{
    bool neg;
    unsigned base;
    const char *p = number_start(word, &neg, &base);
    if (digit_value((unsigned char)*p) >= (int)base)
        return -1;  // no figures at all
    uint64_t v = 0;
    while (*p && digit_value((unsigned char)*p) < (int)base) {
        v = v * base + (unsigned)digit_value((unsigned char)*p);
        p++;
    }
    if (*p)
        return -1;  // something left over
    *value = neg ? (uint64_t)0 - v : v;
    return 0;
}

NumberWord parse_in_range(const char *word, int64_t lo, int64_t hi, int64_t *value)
{
    uint64_t bits = 0;
    if (parse_number(word, &bits) != 0)
        return NumberWord::NotNumber;
    // parse_number keeps the low 64 bits: read the figures again to tell a
    // wrapped value from a real one.
    bool neg;
    unsigned base;
    const char *p = number_start(word, &neg, &base);
    uint64_t magnitude = 0;
    for (; *p; p++)
        if (__builtin_mul_overflow(magnitude, base, &magnitude) ||
            __builtin_add_overflow(magnitude, (unsigned)digit_value((unsigned char)*p), &magnitude))
            return NumberWord::OutOfRange;
    if (magnitude > (uint64_t)INT64_MAX)
        return NumberWord::OutOfRange;
    int64_t v = neg ? -(int64_t)magnitude : (int64_t)magnitude;
    if (v < lo || v > hi)
        return NumberWord::OutOfRange;
    *value = v;
    return NumberWord::Ok;
}

int32_t leading_number(const char *text)
{
    errno = 0;
    long long v = strtoll(text, nullptr, 0);
    return (int32_t)(uint32_t)(unsigned long long)v;
}

namespace {
struct Column {
    FILE *fp;
    int col = 0;
    int last = -1;  // last character written, -1 for none
    void put(char c)
    {
        putc(c, fp);
        col = c == '\t' ? (col / 8 + 1) * 8 : col + 1;
        last = (unsigned char)c;
    }
    void puts(const char *s)
    {
        while (*s)
            put(*s++);
    }
};
}  // namespace

void emit_line(FILE *fp, const char *prefix, const char *line, const char *suffix)
{
    Column out{fp};
    if (!line)
        line = "";
    if (prefix && *prefix) {
        out.puts(prefix);
        if (!is_white((unsigned char)prefix[strlen(prefix) - 1]) && !is_white((unsigned char)line[0]))
            out.put(' ');
    }
    out.puts(line);
    if (suffix && *suffix) {
        int pad = 72 - out.col - (int)strlen(suffix);
        for (int i = 0; i < pad; i++)
            out.put(' ');
        // At the start of a line there is nothing to keep apart.
        if (pad <= 0 && out.last != -1 && !is_white(out.last) && !is_white((unsigned char)suffix[0]))
            out.put(' ');
        out.puts(suffix);
    }
    putc('\n', fp);
}
