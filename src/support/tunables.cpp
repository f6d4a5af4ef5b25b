// Raising and giving back the kernel tunables for the adapters' ports.
#include "support/tunables.h"
#include "support/sysinfo.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "support/attribs.h"
#include "support/builddir.h"
#include "support/logs.h"
#include "support/shell.h"

namespace {

// Bounds for the NAUTOPUSH and NCALL rules below: a NAUTOPUSH in force above both the file's
// maximum and NAUTOPUSH_CURRENT_CAP is taken at that cap before the counts are applied, NAUTOPUSH
// results are clamped to [NAUTOPUSH_MIN, NAUTOPUSH_MAX], and NCALL never goes below NCALL_MIN.
constexpr long NAUTOPUSH_CURRENT_CAP = 1892;
constexpr long NAUTOPUSH_MAX = 8192;
constexpr long NAUTOPUSH_MIN = 32;
constexpr long NCALL_MIN = 50;

// Only MAXMINOR's default and maximum are read as hexadecimal; its minimum and every field of
// other tunables are decimal. Base 16 in strtol takes an optional 0x, so "0xffff" and "ffff" both
// give 65535.
bool hex_field(const char *name, int field)
{
    return strcmp(name, "MAXMINOR") == 0 && (field == TUNE_DEFAULT || field == TUNE_MAXIMUM);
}

// The kernel's tunables are 32-bit: a larger figure in a file is taken at
// the 32-bit bound, so that the sums below stay exact and what idtune gets
// is a value the kernel can hold.
long parse_number(const std::string &s, bool hex)
{
    // Text strtol cannot read gives 0; "3000000000" comes back as 2147483647.
    long v = strtol(s.c_str(), nullptr, hex ? 16 : 10);
    return std::clamp(v, static_cast<long>(INT32_MIN), static_cast<long>(INT32_MAX));
}

bool exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

bool is_dir(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Names that are safe to put on a shell command line unquoted.
bool shell_safe(const std::string &s)
{
    // An empty name is refused, as is any with blanks, quotes or other shell characters; own_file
    // skips such directory entries rather than paste them into its grep command.
    if (s.empty())
        return false;
    for (unsigned char c : s)
        if (!isalnum(c) && !strchr("._+-,/", c))
            return false;
    return true;
}

// The first line of what CMD prints equals "0".
bool command_says_zero(const char *cmd)
{
    // Only the printed first line counts, not the command's exit status, so callers end their
    // commands with "echo $?" to print grep's status as that line.
    std::string line;
    return sh_first_line(cmd, line) && line == "0";
}

// How the tunable files are laid out here, decided once per raise or lower by settle_layout and
// passed to every lookup.
struct Layout {
    bool module;  // per-module files under mtune.d
    bool merged;  // compare maxima with cf.d/mtune
    bool autotune;
};

// When removing on a system that has autotune.d, the single file cf.d/mtune is used even if
// mtune.d exists. Without module files cf.d must be readable, else the program ends before
// anything is changed.
Layout settle_layout(bool removing)
{
    Layout l;
    l.autotune = is_dir(AUTOTUNE_DIR);
    l.module = is_dir(MTUNE_DIR) && !(removing && l.autotune);
    l.merged = l.module || l.autotune;
    if (!l.module && access("/etc/conf/cf.d/", R_OK) != 0)
        leave_perror("Can't access to /etc/conf/cf.d directory.");
    return l;
}

// The file that holds NAME: the last file of mtune.d naming it, or
// cf.d/mtune in the single-file layout; empty when none does.
std::string own_file(const char *name, const Layout &l)
{
    // In the single-file layout every tunable is looked up in cf.d/mtune, so no search is made.
    if (!l.module)
        return MTUNE_FILE;
    std::string found;
    DIR *d = opendir(MTUNE_DIR);
    if (!d)
        return found;
    // Every entry is tried, so when several files mention NAME the last one readdir returns wins,
    // in directory order, not sorted; grep matches NAME anywhere in a file, not only as a line's
    // first word.
    while (struct dirent *e = readdir(d)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == ".." || !shell_safe(entry))
            continue;
        char cmd[512];
        snprintf(cmd, sizeof cmd, "grep %s %s%s >/dev/null 2>&1;echo $?", name, MTUNE_DIR, entry.c_str());
        if (command_says_zero(cmd))
            found = MTUNE_DIR + entry;
    }
    closedir(d);
    return found;
}

// No owning file reads as 0, the same as a file without a line for NAME.
long read_from(const std::string &file, const char *name, int field)
{
    return file.empty() ? 0 : read_tunable(file.c_str(), name, field);
}

bool file_exists(const std::string &file) { return !file.empty() && exists(file.c_str()); }

void set_max(const std::string &file, const char *name, long value)
{
    if (!file.empty())
        set_tunable_max(file.c_str(), name, value);
}

// The value in force: stune when there is one, else the default in mtune.
long current_value(const char *name)
{
    return read_tunable(exists(STUNE_FILE) ? STUNE_FILE : MTUNE_FILE, name, TUNE_DEFAULT);
}

void idtune(const char *name, long value)
{
    char cmd[128];
    snprintf(cmd, sizeof cmd, "/etc/conf/bin/idtune -f %s %ld", name, value);
    sh(cmd);
}

void write_state(const char *state_file, int count)
{
    // One decimal line, which parse_state_count reads back.
    write_atomic(state_file, [count](FILE *f) { return fprintf(f, "%d\n", count) > 0; });
}

long merged_max(const std::string &own, const char *name, const Layout &l)
{
    // With a module file maximum of 512 and cf.d/mtune's 1024 in a merged layout, the result is
    // 1024.
    long m = read_from(own, name, TUNE_MAXIMUM);
    if (l.merged)
        m = std::max(m, read_tunable(MTUNE_FILE, name, TUNE_MAXIMUM));
    return m;
}
}  // namespace

long read_tunable(std::istream &in, const char *name, int field)
{
    long value = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string w;
        // Each line starting with NAME resets the value, so the last such line wins; one with
        // fewer than FIELD further words gives 0.
        if (!(words >> w) || w != name)
            continue;
        value = 0;
        // For "NCALL 60 50 500" and field 3 the words are 60, 50, 500 in turn and 500 is kept.
        for (int i = 1; i <= field && words >> w; i++)
            if (i == field)
                value = parse_number(w, hex_field(name, field));
    }
    return value;
}

long read_tunable(const char *file, const char *name, int field)
{
    std::ifstream in(file);
    return in ? read_tunable(in, name, field) : 0;
}

bool rewrite_tunable_max(std::istream &in, std::ostream &out, const char *name, long value)
{
    bool rewritten = false;
    std::string line;
    while (std::getline(in, line)) {
        // eof is set only when the last line had no newline, so such a file is copied without one;
        // rewritten lines always end in one.
        bool newline = !in.eof();
        std::istringstream words(line);
        std::string w[4];
        int n = 0;
        while (n < 4 && words >> w[n])
            n++;
        // A line with fewer than four words is copied unchanged, so a line lacking a maximum is
        // never rewritten.
        if (n < 4 || w[0] != name) {
            // not this tunable's line, or one without a maximum to set
            out << line << (newline ? "\n" : "");
            continue;
        }
        // Anything after the fourth word is kept, trimmed of blanks, tabs and carriage returns;
        // with nothing there the line ends in a tab.
        std::string rest;
        std::getline(words, rest);
        size_t b = rest.find_first_not_of(" \t\r");
        rest = b == std::string::npos ? "" : rest.substr(b, rest.find_last_not_of(" \t\r") - b + 1);
        char max[32];
        // Written in hex so read_tunable, which reads MAXMINOR's maximum as hex, gets the same
        // value back: 65535 becomes 0xffff.
        if (strcmp(name, "MAXMINOR") == 0)
            snprintf(max, sizeof max, "0x%lx", static_cast<unsigned long>(value));
        else
            snprintf(max, sizeof max, "%ld", value);
        // Every matching line is rewritten, not only the last one read_tunable would use.
        out << w[0] << '\t' << w[1] << '\t' << w[2] << '\t' << max << '\t' << rest << '\n';
        rewritten = true;
    }
    return rewritten;
}

bool set_tunable_max(const char *file, const char *name, long value)
{
    sh(in_build_dir("rm -f /tmp/tmpfile.svi").c_str());
    std::ifstream in(file);
    if (!in)
        return false;
    // The whole file is rewritten in memory; a file with no line for NAME is still written back,
    // unchanged.
    std::ostringstream out;
    rewrite_tunable_max(in, out, name, value);
    const std::string tmpfile = build_path("tmpfile.svi");
    const std::string &text = out.str();
    if (!tmp_write(tmpfile.c_str(), [&text](FILE *f) { fwrite(text.data(), 1, text.size(), f); }))
        return false;
    // Over the tunable file only whole: the old one stays on any failure.
    return copy_atomic(tmpfile.c_str(), file);
}

// Makes the same layout decision as a raise or lower without using it, so an unreadable cf.d ends
// the program before any file is changed.
void check_tunables_layout(bool removing) { settle_layout(removing); }

std::vector<std::string> tunable_files(const char *state_file)
{
    std::string dir = MTUNE_DIR;
    // MTUNE_DIR ends in a slash; dropping it gives /etc/conf/mtune.d.
    dir.pop_back();  // the directory itself, not what is in it
    return {MTUNE_FILE, STUNE_FILE, dir, state_file};
}

int parse_state_count(std::istream &in)
{
    int n = 0;
    // A missing, unreadable or negative count reads as 0, so the next raise makes room for its
    // whole count.
    if (!(in >> n) || n < 0)
        return 0;
    return n;
}

int read_state_count(const char *state_file)
{
    std::ifstream in(state_file);
    return in ? parse_state_count(in) : 0;
}

// current 1000, max 2000, count 8, last 4 gives 1004; current 3000, max 2000 is first taken at
// 1892; current 0, count 16, last 0 gives 16 + 16 = 32.
long nautopush_raised(long current, long max, int count, int last)
{
    long v = current ? current : count;
    if (v > max && v > NAUTOPUSH_CURRENT_CAP)
        v = NAUTOPUSH_CURRENT_CAP;
    long n = v + count - last;
    // A shrunken configuration must not take the kernel below its stock value.
    return std::clamp(n, NAUTOPUSH_MIN, NAUTOPUSH_MAX);
}

// current 1000, last 8 gives 992; current 0 starts from 32 and stays at 32.
long nautopush_lowered(long current, long max, int last)
{
    long v = current ? current : NAUTOPUSH_MIN;
    if (v > max && v > NAUTOPUSH_CURRENT_CAP)
        v = NAUTOPUSH_CURRENT_CAP;
    return std::max(v - last, NAUTOPUSH_MIN);
}

// mtune_max 200, count 16, last 8 gives 208; 40 with no counts is raised to 50.
long ncall_raised(long mtune_max, int count, int last)
{
    return std::clamp(mtune_max + count - last, NCALL_MIN, static_cast<long>(INT32_MAX));
}

long ncall_lowered(long mtune_max, int last)
{
    return std::clamp(mtune_max - last, NCALL_MIN, static_cast<long>(INT32_MAX));
}

// Needed only when N passes both the old maximum and the value in force in the same direction: n
// 208, max 200, current 150 is true; n 180, max 200, current 150 is false.
bool ncall_needs_idtune(long n, long max, long current) { return (n > max && n > current) || (n < max && n < current); }

void raise_tunables(int count, const char *state_file)
{
    Layout l = settle_layout(false);
    // LAST is what the previous raise recorded, so raising again for the same count leaves the
    // sums where they were.
    int last = read_state_count(state_file);

    std::string own = own_file("NAUTOPUSH", l);
    long m = merged_max(own, "NAUTOPUSH", l);
    long n = nautopush_raised(current_value("NAUTOPUSH"), m, count, last);
    // A larger value is written only where the owning file exists, a smaller one always, one equal
    // to the maximum not at all; cf.d/mtune is kept in step when the tunable lives in a module
    // file, and idtune sets the value in force.
    if ((n > m && file_exists(own)) || n < m) {
        set_max(own, "NAUTOPUSH", n);
        if (own != MTUNE_FILE)
            set_max(MTUNE_FILE, "NAUTOPUSH", n);
        idtune("NAUTOPUSH", n);
    }

    // MAXMINOR is not counted per port: it is only raised to MAXMINOR_WANTED, and only when the
    // default in force, taken from stune when stune names it, is below that.
    own = own_file("MAXMINOR", l);
    long d = read_from(own, "MAXMINOR", TUNE_DEFAULT);
    long x = read_from(own, "MAXMINOR", TUNE_MAXIMUM);
    if (l.merged) {
        d = std::max(d, read_tunable(MTUNE_FILE, "MAXMINOR", TUNE_DEFAULT));
        x = std::max(x, read_tunable(MTUNE_FILE, "MAXMINOR", TUNE_MAXIMUM));
    }
    long test = d;
    if (exists(STUNE_FILE) && command_says_zero("grep MAXMINOR /etc/conf/cf.d/stune >/dev/null 2>&1;echo $?"))
        test = read_tunable(STUNE_FILE, "MAXMINOR", TUNE_DEFAULT);
    if (test < MAXMINOR_WANTED) {
        if (x < MAXMINOR_WANTED && file_exists(own))
            set_max(own, "MAXMINOR", MAXMINOR_WANTED);
        if (l.module && exists(MTUNE_FILE) && read_tunable(MTUNE_FILE, "MAXMINOR", TUNE_MAXIMUM) < MAXMINOR_WANTED)
            set_max(MTUNE_FILE, "MAXMINOR", MAXMINOR_WANTED);
        sh("/etc/conf/bin/idtune -f MAXMINOR 0x0ffff");
    }

    // NCALL is left alone when autotune.d exists. The new value comes from cf.d/mtune's maximum;
    // m, the maximum it is compared with, is the owning file's, raised to cf.d/mtune's when
    // merged.
    if (!l.autotune) {
        own = own_file("NCALL", l);
        m = read_from(own, "NCALL", TUNE_MAXIMUM);
        long b = read_tunable(MTUNE_FILE, "NCALL", TUNE_MAXIMUM);
        if (l.merged && b > m)
            m = b;
        n = ncall_raised(b, count, last);
        if (n != m) {
            if (file_exists(own))
                set_max(own, "NCALL", n);
            if (l.merged && own != MTUNE_FILE && exists(MTUNE_FILE))
                set_max(MTUNE_FILE, "NCALL", n);
            if (ncall_needs_idtune(n, m, current_value("NCALL")))
                idtune("NCALL", n);
        }
    }

    // Recorded after every change, so the next call's LAST is what this one made room for.
    write_state(state_file, count);
}

void lower_tunables(const char *state_file)
{
    // NAUTOPUSH and NCALL are written and set by idtune whatever their values; MAXMINOR stays as
    // raised.
    Layout l = settle_layout(true);
    int last = read_state_count(state_file);

    std::string own = own_file("NAUTOPUSH", l);
    long m = merged_max(own, "NAUTOPUSH", l);
    long n = nautopush_lowered(current_value("NAUTOPUSH"), m, last);
    set_max(own, "NAUTOPUSH", n);
    if (own != MTUNE_FILE)
        set_max(MTUNE_FILE, "NAUTOPUSH", n);
    idtune("NAUTOPUSH", n);

    own = own_file("NCALL", l);
    n = ncall_lowered(read_tunable(MTUNE_FILE, "NCALL", TUNE_MAXIMUM), last);
    if (file_exists(own))
        set_max(own, "NCALL", n);
    if (l.merged && own != MTUNE_FILE && exists(MTUNE_FILE))
        set_max(MTUNE_FILE, "NCALL", n);
    idtune("NCALL", n);

    // With 0 recorded, a following raise adds its whole count.
    write_state(state_file, 0);
}
