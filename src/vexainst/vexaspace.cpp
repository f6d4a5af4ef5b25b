// The driver's Space.c: the tables the vexa driver takes its whole board
// configuration from.
#include <cstring>
#include <string>

#include "config/vexa.h"
#include "support/terminal.h"
#include "vexainst/vexabuild.h"

namespace {

struct TypeFlag {
    const char *name;
    int value;
};

// Written into Space.c as octal #define lines, for example "FAMILY" followed by 0070. The masks
// SUBTYPE, FAMILY and BUSTYPE cover the lowest three octal digits, in that order.
const TypeFlag type_flags[] = {
    {"SUBTYPE", 0007},
    {"T_PCZJ", 0000},
    {"T_PCZM", 0001},
    {"T_PCZV", 0002},
    {"T_PCZK", 0003},
    {"T_WV", 0004},
    {"T_WV_PLUS", 0005},
    {"FAMILY", 0070},
    {"T_COMZJ", 0000},
    {"T_PCZZ", 0010},
    {"T_KZ", 0020},
    {"T_VEX", 0030},
    {"T_PCLITE", 0040},
    {"T_WVZZ", 0050},
    {"T_CRZZ", 0060},
    {"BUSTYPE", 0700},
    {"T_ISABUS", 0000},
    {"T_MCBUS", 0100},
    {"T_EISABUS", 0200},
    {"T_PCIBUS", 0400},
};

// PCI boards of the sibling families have no I/O port or memory window.
bool is_portless_pci(int t) { return !is_vexa_type(t) && type_on(t, BoardBus::Pci); }

// The board's vexa_brd_type[] entry; nothing for a board without a type.
std::string brd_type_text(int t)
{
    const BoardType *type = board_type(t);
    // The trailing ", " lets the entries of all boards run together into one initializer list.
    return type ? std::string(type->space_flags) + ", " : std::string();
}

// One board's configuration bytes: lines, and on each line its
// concentrators with the modules chained behind them.
void write_board_config(FILE *fp, const NODE *b)
{
    // The speed of the latest line. Concentrators and chains on that line fall back to it.
    int line_speed = 0;
    // Walks the nodes after this board, up to the next board or the end of the list.
    for (const NODE *n = b->next; n && n->type != BOARD_NODE; n = n->next) {
        if (n->type == LINE_NODE) {
            line_speed = n->l.speed;
            fprintf(fp, "\t00, %d,\n", n->l.speed);
            continue;
        }
        if (n->type != CONC_NODE)
            continue;
        const NODE *after = n->next;
        const int own_speed = n->c.speed;
        bool chained = after && after->type == MODULE_NODE;
        // Every member of a chain but the last is written as "0x80 + count". For example, a
        // concentrator of 8 with modules of 16 and 8 gives "0x80 + 8, 0x80 + 16, 8," and then the
        // line speed.
        if (chained) {
            fprintf(fp, "\t\t0x80 + %d, ", n->c.nports);
            const NODE *m = after;
            while (m->next && m->next->type == MODULE_NODE) {
                fprintf(fp, "0x80 + %d, ", m->m.nports);
                m = m->next;
            }
            fprintf(fp, "%d,", m->m.nports);
            after = m->next;
            // Moves n to the last module, so the loop's n->next continues after the chain.
            n = m;  // the chain is written
        } else {
            fprintf(fp, "\t\t%d, ", n->c.nports);
        }
        // A concentrator followed by another one gets its own speed.
        if (!chained && after && after->type == CONC_NODE)
            fprintf(fp, "%d,\n", own_speed);
        else
            fprintf(fp, "%d,\n", line_speed);
    }
}

std::string misfit(const char *what, long long value)
{
    return std::string("The driver's tables cannot hold this configuration: ") + what + " would be " +
        std::to_string(value) + " (0 to " + std::to_string(SPACE_TABLE_MAX) + " fit).\n";
}

// (size × channels + 3) / 4 without overflow; -1 when it does not fit 64 bits.
long long words_of(long long size, long long channels)
{
    long long bytes;
    if (__builtin_mul_overflow(size, channels, &bytes) || __builtin_add_overflow(bytes, 3, &bytes))
        return -1;
    return bytes / 4;
}

}  // namespace

std::optional<std::string> space_tables(const Sizing &sizing, SpaceTables *out)
{
    SpaceTables t;
    t.boards = count_boards();
    for (const NODE *b : const_boards())
        if (board_ports(b) < 0)
            return misfit("a board's number of ports", board_ports(b));
    const long long total = count_ports();
    // A byte of a board's configuration array holds a count or a speed.
    for (const NODE *n = first_node(); n; n = n->next) {
        if ((n->type == LINE_NODE && n->l.speed < 0) || (n->type == CONC_NODE && n->c.speed < 0))
            return misfit("a line speed", n->type == LINE_NODE ? n->l.speed : n->c.speed);
        if ((n->type == CONC_NODE && n->c.nports < 0) || (n->type == MODULE_NODE && n->m.nports < 0))
            return misfit("a number of ports", n->type == CONC_NODE ? n->c.nports : n->m.nports);
    }
    t.total = total;
    t.sched = 2 * total;
    // A sizing value of zero means the default: 12, 128, 28 or 204.
    const long long fwsize = sizing.fwsize ? sizing.fwsize : 12;
    const long long bdsize = sizing.bdsize ? sizing.bdsize : 128;
    const long long vpixsz = sizing.vpixsz ? sizing.vpixsz : 28;
    const long long chsize = sizing.chsize ? sizing.chsize : 204;
    t.fw = words_of(fwsize, total);
    t.brd = words_of(bdsize, total);
    t.vpix = words_of(vpixsz, total);
    t.chan = words_of(chsize, total);
    const struct {
        const char *name;
        long long size, entries;
    } checks[] = {
        {"vexa_tot_chan", total, total},
        {"vexasched[]", total, t.sched},
        {"vexa_fw_tunable[] (FWSIZE)", fwsize, t.fw},
        {"vexabrd[] (BDSIZE)", bdsize, t.brd},
        {"vexavpix[] (VPIXSZ)", vpixsz, t.vpix},
        {"vexachan[] (CHSIZE)", chsize, t.chan},
    };
    // Sizes are checked before entries. A negative entry count can then only mean that words_of
    // overflowed. A count above SPACE_TABLE_MAX is refused with its value.
    for (const auto &c : checks) {
        if (c.size < 0)
            return misfit(c.name, c.size);
        if (c.entries < 0 || c.entries > SPACE_TABLE_MAX) {
            // Beyond 64 bits there is no figure to show: say the bound.
            return c.entries < 0
                ? std::string("The driver's tables cannot hold this configuration: ") + c.name + " would overflow.\n"
                : misfit(c.name, c.entries);
        }
    }
    // out is filled only when every check passes. A null out just checks.
    if (out)
        *out = t;
    return std::nullopt;
}

int family_altpin(const char *key)
{
    // Any key other than "PCZK" is taken as vexa.
    bool pczk = strcmp(key, "PCZK") == 0;
    bool raised = false;
    // Once a board of the family has been seen, raised stays set. The first ALTPIN node anywhere
    // after that board gives the value, even past other boards. If there is none, the result is 0.
    for (const NODE *n = first_node(); n; n = n->next) {
        if (n->type == BOARD_NODE) {
            int t = n->b.brdtype;
            if (type_is(t, pczk ? BoardFamily::Pczk : BoardFamily::Vexa))
                raised = true;
        } else if (raised && n->type == ALTPIN_NODE) {
            return n->s.value;
        }
    }
    return 0;
}

int Generate(FILE *fp, bool ncrm_kernel, bool release_mp)
{
    Sizing sizing = read_sizing();
    // A sizing file that cannot be read ends the program with status 1 and no message.
    if (!sizing.ok) {
        screen_end();  // the file belongs to the driver package: a silent end
        leave(1);
    }
    // Refused before a byte is written: the package is never installed.
    if (std::optional<std::string> why = space_tables(sizing, nullptr))
        leave_with(why->c_str(), 1);
    write_space(fp, sizing, ncrm_kernel, release_mp);
    return 0;
}

bool write_space(FILE *fp, const Sizing &sizing, bool ncrm_kernel, bool release_mp)
{
    SpaceTables t;
    // The tables are worked out again here. If they do not fit, nothing is written and false is
    // returned.
    if (space_tables(sizing, &t))
        return false;
    const long long board_count = t.boards;
    const long long total = t.total;

    fprintf(fp, "#include <sys/nvnscr.h>\n\n");
    for (const TypeFlag &f : type_flags)
        fprintf(fp, "#define %-16s%04o\n", f.name, f.value);
    fprintf(fp, "\n");

    fprintf(fp, "unsigned\tint\tvexancrd = %lld;\n", board_count);
    fprintf(fp, "unsigned\tint\tvexa_tot_chan = %lld;\n", total);
    fprintf(fp, "unsigned\tint\tvexavaddr[%lld] = {0};\n", board_count);
    fprintf(fp, "unsigned\tint\tvexachbptr[%lld] = {0};\n", board_count);
    fprintf(fp, "unsigned\tint\tvexasched[%lld] = {0};\n", t.sched);
    fprintf(fp, "unsigned\tint\tvexa_fw_tunable[%lld] = {0};\n", t.fw);
    fprintf(fp, "unsigned\tint\tvexabrd[%lld] = {0};\n", t.brd);
    fprintf(fp, "unsigned\tint\tvexavpix[%lld] = {0};\n", t.vpix);
    fprintf(fp, "unsigned\tint\tvexachan[%lld] = {0};\n", t.chan);

    // Ports per board; the last multi-board entry is written by the closing.
    fprintf(fp, "unsigned\tint\tvexanports[] = { ");
    // The last board is found first, so that a vexa board in that place closes the list with " };"
    // instead of a trailing comma. Boards that are neither vexa nor of another family get no entry
    // in vexanports.
    const NODE *last = nullptr;
    for (const NODE *b : const_boards())
        last = b;
    for (const NODE *n : const_boards()) {
        int t = n->b.brdtype;
        if (n == last && is_vexa_type(t))
            break;
        if (is_vexa_type(t) || is_other_family_type(t))
            fprintf(fp, "%d, ", board_ports(n));
    }
    if (last && is_vexa_type(last->b.brdtype))
        fprintf(fp, "%d };\n", board_ports(last));
    else
        fprintf(fp, " };\n");

    fprintf(fp, "unsigned\tint\tvexa_port[] = { ");
    for (const NODE *n : const_boards()) {
        // A board without an I/O text (a MicroChannel Wavelet) has no port.
        if (is_portless_pci(n->b.brdtype) || !n->b.iostr || !n->b.iostr[0])
            fprintf(fp, "0x0, ");
        else
            fprintf(fp, "%s, ", n->b.iostr);
    }
    fprintf(fp, "};\n");

    fprintf(fp, "unsigned\tint\tvexa_mem[] = { ");
    for (const NODE *n : const_boards()) {
        if (is_portless_pci(n->b.brdtype))
            fprintf(fp, "0x0, ");
        else
            fprintf(fp, "0x%x, ", n->b.memaddr);
    }
    fprintf(fp, "}; \n");

    fprintf(fp, "unsigned\tint\tvexa_altpin[] = { ");
    for (const NODE *n : const_boards()) {
        int t = n->b.brdtype;
        // Gridlet, Wavx and Corv boards get 0. Other boards get their family's first ALTPIN value.
        if (type_is(t, BoardModel::Gridlet) || type_is(t, BoardFamily::Wavx) || type_is(t, BoardFamily::Corv))
            fprintf(fp, "0, ");
        else
            fprintf(fp, "%d, ", family_altpin(type_is(t, BoardFamily::Pczk) ? "PCZK" : "VEXA"));
    }
    fprintf(fp, " }; \n");

    // Arrays are numbered from 1. Each array's closing 0xff is written just before the next one
    // opens, and after the loop for the last one. With no boards there are no arrays, and
    // vexa_config is empty.
    int arrays = 0;
    for (const NODE *n : const_boards()) {
        if (arrays)
            fprintf(fp, "\t0xff\n};\n");
        arrays++;
        fprintf(fp, "unsigned\tchar\tvexa%d_config[] = { \n", arrays);
        write_board_config(fp, n);
    }
    if (arrays)
        fprintf(fp, "\t0xff\n};\n");

    fprintf(fp, "unsigned char *vexa_config[] = { \n\t");
    for (int i = 1; i <= arrays; i++)
        fprintf(fp, "vexa%d_config, ", i);
    fprintf(fp, "\n};\n");

    fprintf(fp, "unsigned\tshort\tvexa_brd_type[] = {\n\t");
    for (const NODE *n : const_boards())
        fputs(brd_type_text(n->b.brdtype).c_str(), fp);
    fprintf(fp, "\n}; \n");

    // An ncrm kernel gets a stub that returns -1. A kernel that is neither ncrm nor release_mp
    // calls v86setint. release_mp alone writes no function.
    if (ncrm_kernel)
        fprintf(fp, "int vexav86setint() { return(-1); }\n");
    else if (!release_mp)
        fprintf(fp, "int vexav86setint() { return(v86setint()); }\n");

    fprintf(fp, "\nNSCR_VEXA \n\n");
    return true;
}
