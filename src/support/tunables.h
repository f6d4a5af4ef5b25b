// Kernel tunables the adapters' ports need: NAUTOPUSH, NCALL and MAXMINOR.
#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

constexpr const char *MTUNE_FILE = "/etc/conf/cf.d/mtune";
constexpr const char *STUNE_FILE = "/etc/conf/cf.d/stune";
constexpr const char *MTUNE_DIR = "/etc/conf/mtune.d/";
constexpr const char *AUTOTUNE_DIR = "/etc/conf/autotune.d";
constexpr const char *VEXA_TUNABLE_STATE = "/etc/nurv/vexa/tunable";

// Fields of a tunable line: name, default (1), minimum (2), maximum (3).
constexpr int TUNE_DEFAULT = 1;
constexpr int TUNE_MINIMUM = 2;
constexpr int TUNE_MAXIMUM = 3;

// Field FIELD of the last line whose first word is NAME; 0 when there is
// none. MAXMINOR's default and maximum are hexadecimal (0x optional).
long read_tunable(std::istream &in, const char *name, int field);
long read_tunable(const char *file, const char *name, int field);

// Copies IN to OUT with NAME's maximum set to VALUE; the line is written
// "name\tdefault\tminimum\tmaximum\trest\n" (MAXMINOR's maximum as 0x%x).
// Returns whether a line of NAME was rewritten.
bool rewrite_tunable_max(std::istream &in, std::ostream &out, const char *name, long value);
// Rewrites FILE that way (through tmpfile.svi in the build directory, then
// copy_atomic); false when it was left
// unchanged because it or the temporary file could not be used.
bool set_tunable_max(const char *file, const char *name, long value);

// The port count a state file holds; 0 when it holds none.
int parse_state_count(std::istream &in);
int read_state_count(const char *state_file);

// The rules for the values; CURRENT is the value in force (0: unknown).
// NAUTOPUSH to make room for COUNT ports when LAST were made room for before.
long nautopush_raised(long current, long max, int count, int last);
// NAUTOPUSH after giving LAST back.
long nautopush_lowered(long current, long max, int last);
// NCALL from the maximum in cf.d/mtune.
long ncall_raised(long mtune_max, int count, int last);
long ncall_lowered(long mtune_max, int last);
// Whether idtune must set NCALL to N (old maximum MAX, value in force CURRENT).
bool ncall_needs_idtune(long n, long max, long current);
constexpr long MAXMINOR_WANTED = 0xffff;

// Make room for COUNT ports (the driver's state file STATE_FILE holds what
// the last call made room for), then record COUNT there.
void raise_tunables(int count, const char *state_file);
// Give back what STATE_FILE records and record 0.
void lower_tunables(const char *state_file);
// The check raise_tunables (REMOVING false) or lower_tunables makes first:
// ends the program when the tunable files cannot be reached. Called before
// a run changes anything.
void check_tunables_layout(bool removing);
// The files raise_tunables may change for STATE_FILE: the tunable files,
// the module tunable directory and the state file itself.
std::vector<std::string> tunable_files(const char *state_file);
