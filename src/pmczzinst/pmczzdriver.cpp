/*
 * Maps each PmDriver to its row of names and texts, and builds its paths under /etc/nurv/<name>/.
 */
#include "pmczzinst/pmczzdriver.h"

namespace {

const PmDriverFacts facts[] = {
    {"pczz", "pcz1", "Nurv Z*", "Nurv Z* device driver configuration completed.", " 2>/dev/null", false},
    {"mczz", "mcz1", "Nurv Z*(MC)", "Nurv MC/Zz device driver configuration completed.", "", true},
};

}  // namespace

// Any driver other than Mczz gets row 0, the pczz row.
const PmDriverFacts &pm_driver_facts(PmDriver d) { return facts[d == PmDriver::Mczz ? 1 : 0]; }

std::string pm_driver_file(PmDriver d, const char *file)
{
    return std::string("/etc/nurv/") + pm_driver_facts(d).name + "/" + file;
}
