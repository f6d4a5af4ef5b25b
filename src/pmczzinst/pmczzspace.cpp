/*
 * Checks and writes the driver's Space.c. pm_read_sizes takes table sizes from a .siz stream.
 * pm_space_tables derives each table's entry count from the boards' total ports and those sizes,
 * with 64-bit overflow checks, and refuses any count outside 0..PM_SPACE_TABLE_MAX. pm_write_space
 * calls it first and writes nothing on a refusal. Otherwise it emits the zeroed tables and
 * per-board initialisers for ports, I/O, memory and altpin, taken from the board records.
 */
#include "pmczzinst/pmczzspace.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "pmczzinst/pmczz.h"

namespace {

// Sizes beyond this are no sizes; it keeps size × channels inside a long.
constexpr long SIZE_CAP = 1000000;

// (size × count + 3) / 4 without overflow; -1 when it does not fit 64 bits.
long long table_entries(long long size, long long count)
{
    // Rounds up to whole 4-byte ints: size 10 × 3 ports = 30 bytes gives (30 + 3) / 4 = 8 entries.
    long long bytes;
    if (__builtin_mul_overflow(size, count, &bytes) || __builtin_add_overflow(bytes, 3, &bytes))
        return -1;
    return bytes / 4;
}

}  // namespace

std::optional<std::string> pm_space_tables(PmDriver d, int boards, const PmSizes &sizes, PmSpaceTables *out)
{
    const std::string n = pm_driver_facts(d).name;
    PmSpaceTables t;
    // The schedule has two entries per port, the same as pm_sched_entries.
    t.total = pm_total_ports(boards);
    t.sched = 2 * t.total;
    t.fw = table_entries(sizes.fwsize, t.total);
    t.brd = table_entries(sizes.bdsize, boards);
    t.vpix = table_entries(sizes.vpixsz, t.sched);
    t.chan = table_entries(sizes.chsize, t.total);
    const struct {
        std::string name;
        long long size, entries;
    } checks[] = {
        {n + "ncrd", boards, boards},
        {n + "sched[]", t.total, t.sched},
        {n + "_fw_tunable[] (FWSIZE)", sizes.fwsize, t.fw},
        {n + "brd[] (BDSIZE)", sizes.bdsize, t.brd},
        {n + "vpix[] (VPIXSZ)", sizes.vpixsz, t.vpix},
        {n + "chan[] (CHSIZE)", sizes.chsize, t.chan},
    };
    for (const auto &c : checks) {
        // A negative size is reported as itself. A negative entry count from a non-negative size
        // is reported as beyond 64 bits. For ncrd both figures are the board count, so only a
        // negative count is refused.
        const long long bad = c.size < 0 ? c.size : c.entries;
        if (c.size < 0 || c.entries < 0 || c.entries > PM_SPACE_TABLE_MAX)
            return "The driver's tables cannot hold this configuration: " + c.name + " would be " +
                (bad < 0 && c.size >= 0 ? std::string("beyond 64 bits") : std::to_string(bad)) + " (0 to " +
                std::to_string(PM_SPACE_TABLE_MAX) + " fit).\n";
    }
    // *out is filled only when every table fits.
    if (out)
        *out = t;
    return std::nullopt;
}

PmSizes pm_read_sizes(FILE *fp)
{
    PmSizes s;
    struct {
        const char *name;
        int *value;
    } names[] = {
        {"CHSIZE", &s.chsize},
        {"BSSIZE", &s.bssize},
        {"VPIXSZ", &s.vpixsz},
        {"BDSIZE", &s.bdsize},
        {"FWSIZE", &s.fwsize},
    };
    // The names are six characters, so "CHSIZE=0x40" matches. The value starts at the line's first
    // digit, so a minus sign is never read and values are never negative: "0x40" gives 64. A line
    // with no digit sets 0, and overflowing text is capped like any large value.
    char buf[100];
    while (fgets(buf, sizeof buf, fp)) {
        for (const auto &n : names) {
            if (strncmp(buf, n.name, 6) != 0)
                continue;
            const char *p = strpbrk(buf, "0123456789");
            long v = p ? strtol(p, nullptr, 0) : 0;
            *n.value = static_cast<int>(v > SIZE_CAP ? SIZE_CAP : v);
        }
    }
    return s;
}

std::optional<PmSizes> pm_read_size_file(const char *path)
{
    FILE *fp = fopen(path, "r");
    if (!fp)
        return std::nullopt;
    PmSizes s = pm_read_sizes(fp);
    fclose(fp);
    return s;
}

// Same figure as PmSpaceTables::sched.
int pm_sched_entries(int boards) { return 2 * pm_total_ports(boards); }

bool pm_write_space(FILE *fp, PmDriver d, int boards, const PmSizes &sizes, bool ncrm_kernel, bool release_mp)
{
    PmSpaceTables t;
    // Refusal comes before the first write, so the stream stays untouched.
    if (pm_space_tables(d, boards, sizes, &t))
        return false;
    const PmDriverFacts &f = pm_driver_facts(d);
    const char *n = f.name;
    const long long total = t.total;
    const long long sched = t.sched;

    fprintf(fp, "#include\t<sys/types.h>\n\n");
    fprintf(fp, "#include\t<sys/nvnscr.h>\n\n");
    fprintf(fp, "int\t%sncrd = %d;\n", n, boards);
    fprintf(fp, "int\t%s_tot_chan = %lld;\n", n, total);
    fprintf(fp, "int\t%svaddr[%d] = {0};\n", n, boards);
    fprintf(fp, "int\t%schbptr[%d] = {0};\n", n, boards);
    fprintf(fp, "int\t%ssched[%lld] = {0};\n", n, sched);
    fprintf(fp, "int\t%s_fw_tunable[%lld] = {0};\n", n, t.fw);
    fprintf(fp, "int\t%sbrd[%lld] = {0};\n", n, t.brd);
    fprintf(fp, "int\t%svpix[%lld] = {0};\n", n, t.vpix);
    fprintf(fp, "int\t%schan[%lld] = {0};\n", n, t.chan);

    std::string nports = std::string("int\t") + n + "nports[] = {";
    std::string port = std::string("int\t") + n + "_port[] = {";
    std::string mem = std::string("int\t") + n + "_mem[] = {";
    std::string altpin = std::string("int\t") + n + "_altpin[] = {";
    // Decimal digits behind "0x"; every board gets the same text.
    const std::string alt = "0x" + std::to_string(pm_altpin()) + ",";
    for (int i = 0; i < boards; i++) {
        const PmRecord *b = pm_board(i);
        if (!b)
            break;
        nports += std::to_string(pm_board_ports(b)) + ",";
        // MicroChannel boards have zero port and memory. ISA boards copy their texts verbatim as C
        // literals, with the memory address made long by an L suffix.
        if (f.microchannel) {
            port += "0x0,";
            mem += "0x00,";
        } else {
            // A board read without an address still gives a C number.
            port += std::string(b->io_text ? b->io_text : "0x0") + ", ";
            mem += std::string(b->mem_text ? b->mem_text : "0x00") + "L, ";
        }
        altpin += alt;
    }
    fprintf(fp, "%s};\n", nports.c_str());
    fprintf(fp, "%s};\n", port.c_str());
    fprintf(fp, "%s};\n", mem.c_str());
    fprintf(fp, "%s};\n\n", altpin.c_str());

    // An ncrm kernel gets a stub returning -1, other non-MP kernels a wrapper around v86setint,
    // and 4.2MP without ncrm gets no function.
    if (ncrm_kernel)
        fprintf(fp, "int %sv86setint() { return(-1); }\n", n);
    else if (!release_mp)
        fprintf(fp, "int %sv86setint() { return(v86setint()); }\n", n);
    fprintf(fp, "NSCR_%s \n\n", d == PmDriver::Mczz ? "MCZZ" : "PCZZ");
    return true;
}
