// Package files (Master, System), boot and shutdown scripts of the pczz and
// mczz drivers, and the npa stub's package, each written to a stream from
// the configuration list (pmczz.h) and the facts passed in.
#pragma once
#include <cstdio>
#include <string>

#include "pmczzinst/pmczzdriver.h"

// The package's Master; `nscr_depend`: the multiplexer is installed or chosen (4.2MP
// form only).
void pm_write_master(FILE *fp, PmDriver d, int boards, bool release_mp, bool nscr_depend);
// The package's System: one line per board.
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
