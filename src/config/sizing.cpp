// Sizing values for the driver tables.
#include "config/sizing.h"

#include <cstdlib>
#include <cstring>

#include "config/vexa.h"

// The path persists across calls and is shared by read_sizing and siz_file.
static const char *siz_path = VEXA_SIZ_FILE;

void set_siz_file(const char *path) { siz_path = path ? path : VEXA_SIZ_FILE; }

const char *siz_file() { return siz_path; }

// Every line is read, so the last line beginning with name wins. Digits are searched from the
// start of the line, so "CHSIZE = 256" gives 256. A matching line with no digits gives 0. A line
// longer than 99 characters arrives in pieces, each tested on its own.
int read_siz_stream(FILE *fp, const char *name)
{
    char buf[100];
    size_t len = strlen(name);
    int value = 0;
    while (fgets(buf, sizeof buf, fp)) {
        // Only a newline is dropped: the last line of a file may lack one.
        size_t n = strlen(buf);
        if (n > 0 && buf[n - 1] == '\n')
            buf[n - 1] = '\0';
        if (strncmp(buf, name, len) != 0)
            continue;
        const char *p = buf;
        while (*p && (*p < '0' || *p > '9'))
            p++;
        long long v = 0;
        for (; *p >= '0' && *p <= '9'; p++)
            if (v < 1000000000LL)  // cap, a longer run is no size
                v = v * 10 + (*p - '0');
        // Digits stop accumulating once v reaches 1000000000, so v stays below ten billion.
        // Anything above 2147483647 is clamped to that value.
        value = v > 0x7fffffff ? 0x7fffffff : (int)v;
    }
    return value;
}

// An empty optional means the file could not be opened. A file without the name gives 0.
std::optional<int> read_siz_value(const char *file, const char *name)
{
    FILE *fp = fopen(file, "r");
    if (!fp)
        return std::nullopt;
    int value = read_siz_stream(fp, name);
    fclose(fp);
    return value;
}

namespace {

// Value of the first setting of `kind`, 0 when the tree has none.
int32_t tree_value(int kind)
{
    const NODE *n = first_of_kind(kind);
    return n ? n->s.value : 0;
}

// An unset or empty variable falls back to the tree. A set variable is used even when
// leading_number yields 0.
int env_value(const char *var, int kind)
{
    const char *text = getenv(var);
    if (!text || !*text)
        return tree_value(kind);
    return leading_number(text);
}

}  // namespace

// When the file cannot be opened, s.ok stays false and every field stays 0; the environment is not
// consulted then either.
Sizing read_sizing()
{
    Sizing s;
    FILE *fp = fopen(siz_path, "r");
    if (!fp)
        return s;
    auto file_value = [fp](const char *name, int kind) {
        // rewind is needed before each name, because read_siz_stream always reads to end of file.
        rewind(fp);
        int v = read_siz_stream(fp, name);
        // A value of 0 in the file counts as absent, so it falls back to the tree.
        return v ? v : tree_value(kind);
    };
    rewind(fp);
    s.bdsize = read_siz_stream(fp, "BDSIZE");
    // BDSIZE has no tree setting to fall back to, so a missing or zero entry becomes 128.
    if (s.bdsize == 0)
        s.bdsize = 128;
    s.chsize = file_value("CHSIZE", CHSIZE_NODE);
    s.bssize = file_value("BSSIZE", BOARDSIZE_NODE);
    s.fwsize = file_value("FWSIZE", F2200SIZE_NODE);
    s.vpixsz = file_value("VPIXSZ", VPIXSIZE_NODE);
    fclose(fp);
    s.ttysz = env_value("TTYSZ", TTYSIZE_NODE);
    s.untsiz = env_value("UNTSIZ", SCHEDSIZE_NODE);
    s.ok = true;
    return s;
}
