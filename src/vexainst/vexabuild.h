// The vexa driver package: generators for its files, and the installation
// steps that write them to the build directory and hand them to the kernel
// tools.
//
// Every generated file is a function writing to an open stream, so that the
// exact bytes can be checked without a terminal or an emulated root. The
// generators read the configuration tree (config/vexa.h) and take what they
// learn about the running system as arguments.
#pragma once
#include <cstdio>
#include <optional>
#include <string>

#include "config/sizing.h"
#include "support/nscr/package.h"

// ------------------------------------------------------------ space file
// Entries a table of Space.c may have: its bytes must fit the i386
// kernel's signed 32-bit sizes.
constexpr long long SPACE_TABLE_MAX = 0x7fffffff / 4;
// The figures of Space.c's tables for the tree and the sizing values (the
// defaults applied), computed without overflow.
struct SpaceTables {
    long long boards = 0, total = 0, sched = 0, fw = 0, brd = 0, vpix = 0, chan = 0;
};
// Why the tree does not fit the driver's tables (a negative count, a table
// beyond SPACE_TABLE_MAX), as a message for the user; nothing when it fits,
// with the figures in *OUT.
std::optional<std::string> space_tables(const Sizing &sizing, SpaceTables *out);
// Writes the driver's Space.c for the whole tree: sizing arrays, the board
// tables, one configuration byte array per board, the VP/ix hook and the
// screen-multiplexer trailer. `ncrm_kernel`: /stand/unix.ncrm exists;
// `release_mp`: "uname -r" says 4.2MP. Reads the tree only. Writes nothing
// and returns false when space_tables refuses the tree.
bool write_space(FILE *fp, const Sizing &sizing, bool ncrm_kernel, bool release_mp);
// write_space with the sizing values read first; a missing sizing file ends
// the program with status 1, a tree that does not fit with status 1 and
// space_tables' message. Returns 0.
int Generate(FILE *fp, bool ncrm_kernel, bool release_mp);
// The altpin value that applies to boards of the family keyed "VEXA" (the
// multi-board types 11-24) or "PCZK" (41-44); 0 when there is none.
int family_altpin(const char *key);

// ------------------------------------------------------------- node list
// Writes the device-node list (name and minor number per line) for every
// board of the tree. Returns 0.
int write_node_list(FILE *fp);

// ------------------------------------------------------- package files
// Kernel package description. `nscr_depend`: the multiplexer is installed
// or chosen (4.2MP form only); `total_channels`: count_ports().
void write_master(FILE *fp, bool release_mp, bool nscr_depend, int total_channels);
void write_system(FILE *fp, bool release_mp);
// Where the system keeps its device table, which the boot script reads for
// the driver's major number.
enum class MdeviceForm { File, Directory, None };
MdeviceForm find_mdevice_form();
// Boot script /etc/rc2.d/S22vexa: device nodes and the ldterm autopush.
void write_rc(FILE *fp, MdeviceForm form);
// Shutdown script /etc/rc0.d/K20vexa: marks a rebuilt kernel.
void write_k20(FILE *fp);
// Port quick-setup form: copies IN to OUT with every line whose first word
// begins with "valid" commented out (its first six words kept).
void rewrite_form_add(FILE *in, FILE *out);
// "%x"-style I/O range figure System gets for a pczk or wavx board's I/O
// text ("0x324" -> "324"); "0" when the text holds no number.
std::string io_text_figure(const char *iostr);

// --------------------------------------------------------- download stub
// /etc/rc2.d/S21vex1; `firmware`: some board's DIM-module setting is "Yes".
void write_stub_rc(FILE *fp, bool firmware);
void write_stub_master(FILE *fp);
void write_stub_system(FILE *fp);
// Whether any board of the tree has the DIM-module setting "Yes".
bool any_dim_module();
// Copies the download program, writes its boot script and installs the
// one-minor stub driver vex1; a step of Install.
void InstallStub();

// ----------------------------------------------------- screen multiplexer
// Set by the options screen: install the multiplexer, and with how many
// devices. The package build reads the first for the Master dependency.
extern bool nscr_install_chosen;
extern int nscr_device_count;
// Per-device structure size (PSDEVSZ) last read by read_nscr_sizes.
extern int nscr_psdevsz;
// Reads the sizing file into nscr_psdevsz; a missing file ends the program
// with status 1.
int read_nscr_sizes(const char *path = NSCR_SIZ_FILE);
// Installs the multiplexer with nscr_device_count devices (install_nscr).
int InstallNscr();
