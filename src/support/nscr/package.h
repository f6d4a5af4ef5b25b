// The screen multiplexer's kernel package: its generated files and its
// installation, shared by every program that offers the multiplexer.
#pragma once
#include <cstdio>
#include <optional>
#include <string>

constexpr const char *NSCR_SIZ_FILE = "/etc/nurv/nscr/nscr.siz";
constexpr const char *NSCR_INSTALL_FILE = "/etc/nurv/nscr/nscrinstall";
constexpr const char *NSCR_COUNT_FILE = "/etc/nurv/nscr/nscrno";

// PSDEVSZ of a sizing file: the number from the first figure of a line that
// begins with "PSDEVSZ" (base detected), at most NSCR_SIZE_CAP; the last
// such line counts, 0 when there is none.
constexpr long NSCR_SIZE_CAP = 1000000;
int read_nscr_siz_stream(FILE *fp);
// The same from a file; nothing when it cannot be opened.
std::optional<int> read_nscr_siz_file(const char *path = NSCR_SIZ_FILE);

// Words nscr_pd[] may have: its bytes must fit the i386 kernel's signed
// 32-bit sizes.
constexpr long long NSCR_TABLE_MAX = 0x7fffffff / 4;
// Why DEVICES devices of PSDEVSZ bytes do not fit the multiplexer's table,
// as a message for the user; nothing when they fit.
std::optional<std::string> nscr_space_misfit(int psdevsz, int devices);
// The multiplexer's space.c; nothing written and false when it does not fit.
bool write_nscr_space(FILE *fp, int psdevsz, int devices);
void write_nscr_master(FILE *fp, bool release_mp, int devices);
void write_nscr_system(FILE *fp, bool release_mp, int devices);
void write_nscr_node(FILE *fp, int devices);

struct NscrPackage {
    int devices = 32;
    int psdevsz = 0;     // per-device structure size from the sizing file
    bool quiet = false;  // only the first progress line is shown
};
// Installs the multiplexer: 0 when it was installed or left out for want of
// the clone driver, 1 when idinstall failed (the log has been offered for
// review).
int install_nscr(const NscrPackage &p);
