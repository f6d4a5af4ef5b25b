// Sizing values of the driver tables: the driver package's sizing file, the
// environment, and the settings of the configuration tree. Reading them
// changes nothing; a missing sizing file is the caller's to handle.
#pragma once
#include <cstdio>
#include <optional>

constexpr const char *VEXA_SIZ_FILE = "/etc/nurv/vexa/vexa.siz";
// Sizing file read_sizing reads (nullptr restores the default).
void set_siz_file(const char *path);
const char *siz_file();

struct Sizing {
    bool ok = false;  // false: the sizing file could not be opened
    int bdsize = 0;   // BDSIZE, 128 when absent
    int chsize = 0;   // CHSIZE, else the tree's chsize
    int bssize = 0;   // BSSIZE, else the tree's boardsize
    int fwsize = 0;   // FWSIZE, else the tree's f2200size
    int vpixsz = 0;   // VPIXSZ, else the tree's vpixsize
    int ttysz = 0;    // $TTYSZ, else the tree's ttysize
    int untsiz = 0;   // $UNTSIZ, else the tree's schedsize
};
// Every value at once from siz_file(), the environment and the tree; a
// value found nowhere is 0.
Sizing read_sizing();

// Value of `name` in a sizing file, 0 when absent; nothing when the file
// cannot be opened.
std::optional<int> read_siz_value(const char *file, const char *name);
// The same on an open stream: the first run of figures of the last line
// that begins with `name`.
int read_siz_stream(FILE *fp, const char *name);
