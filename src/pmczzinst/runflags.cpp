/*
 * Turns the command line into PmFlags, then picks the board family and the header title from those
 * flags.
 */
#include "pmczzinst/runflags.h"

#include <unistd.h>

PmFlags pm_parse_flags(int argc, char *argv[])
{
    PmFlags f;
    bool any = false;
    // optind is reset so that each call scans argv from the start.
    opterr = 0;  // unknown letters are ignored without a word
    optind = 1;
    int c;
    // 'x' is accepted but falls to default, so "-x" alone counts as no flag and gives -a with -i.
    while ((c = getopt(argc, argv, "acimprsx")) != -1) {
        switch (c) {
        case 'a':
            f.corv = any = true;
            break;
        case 'c':
            f.change = any = true;
            break;
        case 'i':
            f.install = any = true;
            break;
        case 'm':
            f.microchannel = any = true;
            break;
        case 'p':
            f.pczz = any = true;
            break;
        case 'r':
            f.pczk = any = true;
            break;
        case 's':
            f.wavx = any = true;
            break;
        default:
            break;
        }
    }
    if (!any)
        f.corv = f.install = true;
    return f;
}

const PmFamily &pm_flags_family(const PmFlags &f) { return pm_family_for(f.pczz, f.pczk, f.wavx, f.corv); }

const char *pm_flags_title(const PmFlags &f)
{
    const PmFamily &family = pm_flags_family(f);
    // -i selects the installation title, anything else the change title.
    return f.install ? family.title_install : family.title_change;
}
