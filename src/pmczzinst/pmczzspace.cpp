#include "pmczzinst/pmczzspace.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "pmczzinst/pmczz.h"

namespace {

// Sizes beyond this are no sizes; it keeps size × channels inside a long.
constexpr long SIZE_CAP = 1000000;

long table_entries(long size, long count) { return (size * count + 3) / 4; }

}  // namespace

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

int pm_sched_entries(int boards) { return 2 * pm_total_ports(boards); }

void pm_write_space(FILE *fp, PmDriver d, int boards, const PmSizes &sizes, bool ncrm_kernel, bool release_mp)
{
    const PmDriverFacts &f = pm_driver_facts(d);
    const char *n = f.name;
    const long total = pm_total_ports(boards);
    const long sched = 2 * total;

    fprintf(fp, "#include\t<sys/types.h>\n\n");
    fprintf(fp, "#include\t<sys/nvnscr.h>\n\n");
    fprintf(fp, "int\t%sncrd = %d;\n", n, boards);
    fprintf(fp, "int\t%s_tot_chan = %ld;\n", n, total);
    fprintf(fp, "int\t%svaddr[%d] = {0};\n", n, boards);
    fprintf(fp, "int\t%schbptr[%d] = {0};\n", n, boards);
    fprintf(fp, "int\t%ssched[%ld] = {0};\n", n, sched);
    fprintf(fp, "int\t%s_fw_tunable[%ld] = {0};\n", n, table_entries(sizes.fwsize, total));
    fprintf(fp, "int\t%sbrd[%ld] = {0};\n", n, table_entries(sizes.bdsize, boards));
    fprintf(fp, "int\t%svpix[%ld] = {0};\n", n, table_entries(sizes.vpixsz, sched));
    fprintf(fp, "int\t%schan[%ld] = {0};\n", n, table_entries(sizes.chsize, total));

    std::string nports = std::string("int\t") + n + "nports[] = {";
    std::string port = std::string("int\t") + n + "_port[] = {";
    std::string mem = std::string("int\t") + n + "_mem[] = {";
    std::string altpin = std::string("int\t") + n + "_altpin[] = {";
    const std::string alt = "0x" + std::to_string(pm_altpin()) + ",";
    for (int i = 0; i < boards; i++) {
        const PmRecord *b = pm_board(i);
        if (!b)
            break;
        nports += std::to_string(pm_board_ports(b)) + ",";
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

    if (ncrm_kernel)
        fprintf(fp, "int %sv86setint() { return(-1); }\n", n);
    else if (!release_mp)
        fprintf(fp, "int %sv86setint() { return(v86setint()); }\n", n);
    fprintf(fp, "NSCR_%s \n\n", d == PmDriver::Mczz ? "MCZZ" : "PCZZ");
}
