// Sizes and Space.c of the pczz and mczz drivers. The generator reads the
// first BOARDS board records of the configuration list (pmczz.h) and takes
// what it learns about the system as arguments.
#pragma once
#include <cstdio>
#include <optional>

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
// The package's Space.c. `ncrm_kernel`: /stand/unix.ncrm exists; `release_mp`:
// "uname -r" says 4.2MP.
void pm_write_space(FILE *fp, PmDriver d, int boards, const PmSizes &sizes, bool ncrm_kernel, bool release_mp);
