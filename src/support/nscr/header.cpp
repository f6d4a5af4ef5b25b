// Screen-multiplexer header and the NSCREEN switch of the space files.
#include "support/nscr/header.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "support/builddir.h"
#include "support/shell.h"

namespace {

// True only when stat succeeds and the path is a directory, so a driver counts as installed only
// through its package directory; a missing path or a plain file gives false.
bool is_dir(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The driver that defines nscr_ndev and nscr_pd, then the others plainly.
void defining(std::ostream &out, const char *first, std::initializer_list<const char *> others)
{
    // The first name's macro expands to a definition of nscr_ndev as 0 and of a one-element
    // nscr_pd, so only that one driver's macro carries them; the remaining names are defined
    // empty.
    out << "#define " << first << " \\\n"
        << "unsigned\tint\tnscr_ndev = 0; \\\n"
        << "unsigned\tint\tnscr_pd[1] = { 0 };\n";
    for (const char *o : others)
        out << "#define " << o << "\n";
}

void plain(std::ostream &out, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        out << "#define " << n << "\n";
}

bool driver_name_ok(const char *s)
{
    // An empty name is refused; otherwise only letters, digits and underscores pass, which keeps
    // '/' and '.' out of the space.c path built from it.
    if (!*s)
        return false;
    for (; *s; s++)
        if (!isalnum(static_cast<unsigned char>(*s)) && *s != '_')
            return false;
    return true;
}
}  // namespace

NscrDrivers installed_nscr_drivers()
{
    NscrDrivers d;
    d.microchannel = is_dir("/etc/nurv/mczz");
    d.nscr = is_dir("/etc/conf/pack.d/nscr");
    d.vexa = is_dir("/etc/conf/pack.d/vexa");
    d.pczz = is_dir("/etc/conf/pack.d/pczz");
    d.pczk = is_dir("/etc/conf/pack.d/pczk");
    d.wavx = is_dir("/etc/conf/pack.d/wavx");
    d.mczz = is_dir("/etc/conf/pack.d/mczz");
    return d;
}

void write_nscr_header(std::ostream &out, const NscrDrivers &d)
{
    out << "/* This file is created by SVI for nscreen defines */\n";
    // With the nscr package present every driver name is defined empty and nothing defines the
    // table; otherwise the first installed driver in the order tested below gets the definitions.
    // Microchannel uses its own set of names (MCZZ instead of PCZZ and PCZK), and when none of the
    // tested drivers is there only the leading comment is written.
    if (d.nscr) {
        if (d.microchannel)
            plain(out, {"NSCR_VEXA", "NSCR_WAVX", "NSCR_MCZZ"});
        else
            plain(out, {"NSCR_VEXA", "NSCR_PCZZ", "NSCR_PCZK", "NSCR_WAVX"});
    } else if (d.microchannel) {
        if (d.vexa)
            defining(out, "NSCR_VEXA", {"NSCR_MCZZ", "NSCR_WAVX"});
        else if (d.mczz)
            defining(out, "NSCR_MCZZ", {"NSCR_VEXA", "NSCR_WAVX"});
    } else if (d.vexa) {
        defining(out, "NSCR_VEXA", {"NSCR_PCZZ", "NSCR_PCZK", "NSCR_WAVX"});
    } else if (d.pczz) {
        defining(out, "NSCR_PCZZ", {"NSCR_VEXA", "NSCR_PCZK", "NSCR_WAVX"});
    } else if (d.pczk) {
        defining(out, "NSCR_PCZK", {"NSCR_VEXA", "NSCR_PCZZ", "NSCR_WAVX"});
    } else if (d.wavx) {
        defining(out, "NSCR_WAVX", {"NSCR_VEXA", "NSCR_PCZZ", "NSCR_PCZK"});
    }
}

void write_nscr_header()
{
    NscrDrivers d = installed_nscr_drivers();
    std::ostringstream text;
    write_nscr_header(text, d);
    // The space files will not compile without it; a failure is reported
    // and the build goes on.
    const std::string &s = text.str();
    // The text is built in memory first so the header is replaced by one rename; the lambda gives
    // true only when every byte was written.
    write_atomic(NSCR_HEADER, [&s](FILE *f) { return fwrite(s.data(), 1, s.size(), f) == s.size(); });
}

bool patch_nscreen(std::istream &in, std::ostream &out, int n)
{
    bool changed = false;
    std::string line;
    while (std::getline(in, line)) {
        // Taken before the line is echoed: getline sets eof only for a last line that had no
        // newline, so such a line is copied back without one.
        bool newline = !in.eof();
        std::istringstream words(line);
        std::string w1, w2;
        int value;
        // Only a line whose first two words are exactly #define and NSCREEN, followed by a number
        // that differs from n, is rewritten; e.g. '#define NSCREEN 4' with n 1 becomes
        // '#define\tNSCREEN\t1', while an existing 1 is copied unchanged. Anything after the
        // number is dropped from a rewritten line.
        if (words >> w1 >> w2 >> value && w1 == "#define" && w2 == "NSCREEN" && value != n) {
            out << w1 << '\t' << w2 << '\t' << n << '\n';
            changed = true;
            continue;
        }
        out << line << (newline ? "\n" : "");
    }
    return changed;
}

void set_nscreen(const char *driver, int n)
{
    // A refused driver name or an unreadable space.c ends the call with nothing written.
    if (!driver_name_ok(driver))
        return;
    sh(in_build_dir("rm -f /tmp/tmpfile.nscr").c_str());
    std::string space = std::string("/etc/conf/pack.d/") + driver + "/space.c";
    std::ifstream in(space);
    if (!in)
        return;
    std::ostringstream out;
    patch_nscreen(in, out, n);
    const std::string &s = out.str();
    const std::string tmpfile = build_path("tmpfile.nscr");
    // The patched text goes to a fresh build-directory file first; if that file cannot be written
    // whole, the space file is left alone.
    if (!tmp_write(tmpfile.c_str(), [&s](FILE *f) { fwrite(s.data(), 1, s.size(), f); }))
        return;
    // Over the space file only whole: the old one stays on any failure.
    copy_atomic(tmpfile.c_str(), space.c_str());
}
