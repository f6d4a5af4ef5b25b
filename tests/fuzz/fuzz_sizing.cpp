// Any bytes as a sizing file of either family or of the screen multiplexer:
// a value from 0 up to the readers' bounds, never a negative or wrapped one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/vexa.h"
#include "pmczzinst/pmczzspace.h"
#include "support/nscr/package.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *const names[] = {"BDSIZE", "CHSIZE", "BSSIZE", "FWSIZE", "VPIXSZ"};
    for (const char *name : names) {
        FILE *fp = open_bytes(data, size);
        if (read_siz_stream(fp, name) < 0)
            abort();
        fclose(fp);
    }

    FILE *fp = open_bytes(data, size);
    PmSizes s = pm_read_sizes(fp);
    fclose(fp);
    for (int v : {s.chsize, s.bssize, s.vpixsz, s.bdsize, s.fwsize})
        if (v < 0)
            abort();

    fp = open_bytes(data, size);
    const int psdevsz = read_nscr_siz_stream(fp);
    fclose(fp);
    if (psdevsz < 0 || psdevsz > NSCR_SIZE_CAP)
        abort();
    // The multiplexer's table from that size: refused, or a size in range.
    for (int devices : {0, 1, 32, 999, 2147483647}) {
        char *buf = nullptr;
        size_t len = 0;
        FILE *out = open_memstream(&buf, &len);
        const bool written = write_nscr_space(out, psdevsz, devices);
        fclose(out);
        const std::string text(buf, len);
        free(buf);
        if (written != !nscr_space_misfit(psdevsz, devices) || (!written && !text.empty()))
            abort();
        const size_t at = text.find("nscr_pd[");
        if (written &&
            (at == std::string::npos || text[at + 8] == '-' || std::stoll(text.substr(at + 8)) > NSCR_TABLE_MAX))
            abort();
    }
    return 0;
}
