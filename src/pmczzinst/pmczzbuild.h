// The second driver's packages: generators for the pczz and mczz driver
// files, the npa stub's files, and the installation steps that write them
// to /tmp and hand them to the kernel tools.
//
// Every generated file is a function writing to an open stream; the
// generators read the first BOARDS board records of the configuration list
// (pmczz.h) and take what they learn about the system as arguments.
#pragma once
#include <cstdio>
#include <optional>
#include <string>

#include "pmczzinst/families.h"

enum class PmDriver { Pczz, Mczz };

// Names and texts that differ between the two drivers.
struct PmDriverFacts {
    const char *name;           // "pczz": driver, Space.c prefix, files
    const char *stub;           // "pcz1": the npa stub driver
    const char *title;          // "Nurv Z*" or "Nurv Z*(MC)"
    const char *completed;      // progress line after a good installation
    const char *autopush_tail;  // after "autopush -f /etc/ap/<name>pushlist"
    bool microchannel;          // boards without I/O and memory settings
};
const PmDriverFacts &pm_driver_facts(PmDriver d);
// "/etc/nurv/<name>/<file>"
std::string pm_driver_file(PmDriver d, const char *file);

// ------------------------------------------------------------- sizes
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

// ---------------------------------------------------------- generators
// T: ports of the boards; S = 2 T, the driver's schedule entries.
int pm_sched_entries(int boards);
// /tmp/Space.c. `ncrm_kernel`: /stand/unix.ncrm exists; `release_mp`:
// "uname -r" says 4.2MP.
void pm_write_space(FILE *fp, PmDriver d, int boards, const PmSizes &sizes, bool ncrm_kernel, bool release_mp);
// /tmp/Master; `nscr_depend`: the multiplexer is installed or chosen (4.2MP
// form only).
void pm_write_master(FILE *fp, PmDriver d, int boards, bool release_mp, bool nscr_depend);
// /tmp/System: one line per board.
void pm_write_system(FILE *fp, PmDriver d, int boards, bool release_mp);
// The figures System takes from an I/O text: from its first figure 1-9 on
// ("0x200" gives "200"); the number in hexadecimal when it has none.
std::string pm_io_figures(const char *io_text);
// Where the system keeps its device table, which the boot script reads for
// the driver's major number.
enum class PmMdevice { File, Directory, None };
PmMdevice pm_find_mdevice();
// Boot script (/etc/rc2.d/S22<name>): device nodes, four minors a port and
// 64 a board, and the ldterm autopush.
void pm_write_rc(FILE *fp, PmDriver d, int boards, PmMdevice form);
// Shutdown script (/etc/rc0.d/K20<name>): marks a rebuilt kernel.
void pm_write_k20(FILE *fp, PmDriver d);
// The npa stub's package.
void pm_write_npa_master(FILE *fp, PmDriver d);
void pm_write_npa_system(FILE *fp, PmDriver d);
void pm_write_npa_node(FILE *fp, PmDriver d);

// -------------------------------------------------------- installation
// Installs the driver for the first BOARDS board records: package, boot and
// shutdown scripts, tunables, the multiplexer header, and the rebuild
// question. A missing size file ends the program with status 1.
// `nscr_chosen`: the multiplexer was chosen on the second screen.
void PczzInstall(int boards, bool nscr_chosen);
void MczzInstall(int boards, bool nscr_chosen);
// Installs the npa stub; 0 done, 1 when idinstall failed (the log has been
// offered for review).
int NpaInstall(PmDriver d);

// What the second screen decided about the multiplexer.
struct PmNscrChoice {
    bool install = false;
    int devices = 32;
};
// The steps after an accepted dialogue for FAMILY with BOARDS boards: the
// configuration written (".bak", then over the file), the multiplexer, the
// npa stub and the driver, in the family's order. Returns the exit status:
// 0, or 1 when the configuration could not be written or an installation
// failed. A missing size file ends the program with status 1.
int pm_install_family(const PmFamily &family, int boards, const PmNscrChoice &nscr);
