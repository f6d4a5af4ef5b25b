// Driver families sharing the tree: their files and options, board type
// ranges, device name settings, and the bus test the reader's board-type
// fallback asks.
#include "config/families.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "config/vexa.h"
#include "support/shell.h"
#include "support/sysinfo.h"

// Families are tried in the order Vexa, Pczk, Wavx, Corv, and the first hit wins. For example,
// "corvconf" contains "cor" and yields 106..117. A string holding both "vex" and "cor" resolves to
// Vexa.
bool family_range(const char *family, int *lo, int *hi)
{
    // A null name returns false and leaves lo and hi unwritten, so callers must not read them in
    // that case.
    if (!family)
        return false;
    // Any name that contains a family's first three letters.
    for (BoardFamily f : {BoardFamily::Vexa, BoardFamily::Pczk, BoardFamily::Wavx, BoardFamily::Corv}) {
        // The std::string(const char*, 3) constructor copies only the first three characters of
        // the family name.
        std::string key(family_name(f), 3);
        if (strstr(family, key.c_str())) {
            family_codes(f, lo, hi);
            return true;
        }
    }
    return false;
}

// Returns nullptr for a code that is not in the board type table.
const char *family_of_type(int t)
{
    const BoardType *type = board_type(t);
    return type ? family_name(type->family) : nullptr;
}

// First setting of `kind` after the family's first board.
static const char *after_first_board(const char *family, int kind)
{
    int lo, hi;
    if (!family_range(family, &lo, &hi))
        return nullptr;
    // Once set, seen is never cleared, so a setting that follows a board of another family still
    // counts. family_cuname differs in exactly this respect.
    bool seen = false;
    for (NODE *n = first_node(); n; n = n->next) {
        if (n->type == BOARD_NODE && n->b.brdtype >= lo && n->b.brdtype <= hi)
            seen = true;
        else if (seen && n->type == kind)
            return n->s.text;
    }
    return nullptr;
}

const char *family_ttyname(const char *family) { return after_first_board(family, TTYNAME_NODE); }

const char *family_prname(const char *family) { return after_first_board(family, PRNAME_NODE); }

const char *family_cuname(const char *family)
{
    int lo, hi;
    if (!family_range(family, &lo, &hi))
        return nullptr;
    // inside is recomputed at every board, so a setting under a board of another family is not
    // taken.
    bool inside = false;  // after a board of the family, none of another since
    for (NODE *n = first_node(); n; n = n->next) {
        if (n->type == BOARD_NODE)
            inside = n->b.brdtype >= lo && n->b.brdtype <= hi;
        else if (inside && n->type == CUNAME_NODE)
            return n->s.text;
    }
    return nullptr;
}

// bus_query values 0 and 1 answer false and 2 answers true. Any other value falls back to a shell
// test. That test echoes grep's exit status, and only a status line of exactly "0" (a match) with
// a successful sh_first_line answers true.
bool is_microchannel()
{
    int bus = bus_query();
    if (bus == 0 || bus == 1)
        return false;
    if (bus == 2)
        return true;
    std::string status;
    return sh_first_line("uname -a | grep '86/MC' >/dev/null;echo $?", status) && status == "0";
}

namespace {
// The rows are in the order vexa, corv, wavx, pczk, which is the order in which files join the
// tree. This is not the BoardFamily enum order, so the two must not be indexed alike.
const Family table[] = {
    {"vexa", 'e', "/etc/nurv/vexa/VEXA", "/etc/nurv/vexa/vexaconf", "echo TRUE > /etc/nurv/vexa/VEXA", "VEXA",
        " VEXA Removal Program", " VEXA Removal ", "rm -rf /etc/nurv/vexa/VEXA", "rm -f /etc/rc2.d/S81pcuvexa", nullptr,
        nullptr},
    {"corv", 'a', "/etc/nurv/vexa/CORV", "/etc/nurv/vexa/corvconf", "echo TRUE > /etc/nurv/vexa/CORV", "Corvane",
        " Corvane Removal Program", " Corvane Removal ", "rm -rf /etc/nurv/vexa/CORV", "rm -f /etc/rc2.d/S81pcucrzz",
        "/usr/sbin/pmadm -l | grep '/dev/term/a0[0-6][0-9a-f][ms]' >/tmp/remlist.vexa", "CORV"},
    {"wavx", 's', "/etc/nurv/vexa/WAVX", "/etc/nurv/vexa/wavxconf", "echo TRUE > /etc/nurv/vexa/WAVX", "Wavelet",
        " Wavelet Removal Program", " Wavelet Removal ", "rm -rf /etc/nurv/vexa/WAVX", "rm -f /etc/rc2.d/S81pcuwavx",
        "/usr/sbin/pmadm -l | grep '/dev/term/s[3-6][a-z][ms]' >/tmp/remlist.vexa", "WAVX"},
    {"pczk", 'r', "/etc/nurv/vexa/PCZK", "/etc/nurv/vexa/pczkconf", "echo TRUE > /etc/nurv/vexa/PCZK", "PC/Zk",
        " PCZK Removal Program", " PC/Zk Removal ", "rm -rf /etc/nurv/vexa/PCZK", "rm -f /etc/rc2.d/S81pcupczk",
        "/usr/sbin/pmadm -l | grep '/dev/term/r[1-4][a-p][ms]' >/tmp/remlist.vexa", "PCZK"},
};

// collected is non-null only while merge_config_file runs, which is the only time collect is
// installed as the error sink.
std::string *collected = nullptr;
void collect(int line, const char *msg)
{
    // snprintf truncates a message that would not fit in 600 bytes, so the appended text is always
    // terminated.
    char buf[600];
    snprintf(buf, sizeof buf, "parse, line %d: %s\n", line, msg);
    *collected += buf;
}
}  // namespace

std::span<const Family> families() { return table; }

const Family *family_by_option(char option)
{
    for (const Family &f : table)
        if (f.option == option)
            return &f;
    return nullptr;
}

const Family *family_by_key(const char *key)
{
    for (const Family &f : table)
        if (strcmp(f.key, key) == 0)
            return &f;
    return nullptr;
}

// The order matters: the sink is installed before read_config and restored right after it, and
// collected is cleared only once the sink no longer points at collect. An open failure returns
// before any of this, with messages already cleared.
MergeResult merge_config_file(const char *path, std::string &messages)
{
    messages.clear();
    FILE *fp = fopen(path, "r");
    if (!fp)
        return MergeResult::CannotOpen;
    collected = &messages;
    // The previous sink is kept and put back, so a caller's own sink is active again once the
    // merge returns.
    ParseErrorSink old = set_parse_error_sink(collect);
    int r = read_config(fp);
    set_parse_error_sink(old);
    collected = nullptr;
    fclose(fp);
    // Only -1 from read_config counts as a parse error; any other value is reported as Ok.
    return r == -1 ? MergeResult::ParseError : MergeResult::Ok;
}
