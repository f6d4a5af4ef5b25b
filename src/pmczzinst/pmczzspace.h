// Sizes and Space.c of the pczz and mczz drivers. The generator reads the
// first BOARDS board records of the configuration list (pmczz.h) and takes
// what it learns about the system as arguments.
#pragma once
#include <cstdio>
#include <optional>
#include <string>

#include "pmczzinst/pmczzdriver.h"

// Sizes of the driver's tables, from "/etc/nurv/<name>/<name>.siz".
struct PmSizes {
    int chsize = 0;   // CHSIZE
    int bssize = 0;   // BSSIZE
    int vpixsz = 28;  // VPIXSZ, 28 when the file does not set it
    int bdsize = 0;   // BDSIZE
    int fwsize = 0;   // FWSIZE
};
// A line sets a size when its first six characters are the size's name; the
// value is the number from the line's first figure (base prefixes
// recognised), capped so that the arithmetic on it cannot overflow. The last
// such line counts.
PmSizes pm_read_sizes(FILE *fp);
// Nothing when the file cannot be opened.
std::optional<PmSizes> pm_read_size_file(const char *path);

// T: ports of the boards; S = 2 T, the driver's schedule entries.
int pm_sched_entries(int boards);
// Entries a table may have: its bytes must fit the i386 kernel's signed
// 32-bit sizes.
constexpr long long PM_SPACE_TABLE_MAX = 0x7fffffff / 4;
// The figures of Space.c's tables, computed without overflow.
struct PmSpaceTables {
    long long total = 0, sched = 0, fw = 0, brd = 0, vpix = 0, chan = 0;
};
// Why the boards and sizes do not fit the driver's tables, as a message for
// the user; nothing when they fit, with the figures in *OUT.
std::optional<std::string> pm_space_tables(PmDriver d, int boards, const PmSizes &sizes, PmSpaceTables *out);
// The package's Space.c. `ncrm_kernel`: /stand/unix.ncrm exists; `release_mp`:
// "uname -r" says 4.2MP. Writes nothing and returns false when
// pm_space_tables refuses.
bool pm_write_space(FILE *fp, PmDriver d, int boards, const PmSizes &sizes, bool ncrm_kernel, bool release_mp);
