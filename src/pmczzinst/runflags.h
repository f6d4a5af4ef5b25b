// The run flags of pmczzinst, from its command line.
#pragma once
#include "pmczzinst/families.h"

struct PmFlags {
    bool pczz = false;          // -p
    bool pczk = false;          // -r
    bool wavx = false;          // -s
    bool corv = false;          // -a
    bool microchannel = false;  // -m: new boards are MicroChannel ones, no address fields
    bool install = false;       // -i: "Installation" title, else "Change/Show"
    bool change = false;        // -c: only keeps the default away
};

// Options from "acimprsx"; -x and unknown letters are ignored. Without any
// of -c, -i, -p, -r, -m, -s, -a the run is as with -a and -i.
PmFlags pm_parse_flags(int argc, char *argv[]);
// The family the flags select (-p, -r, -s, -a in that order, else mczz).
const PmFamily &pm_flags_family(const PmFlags &f);
// The header's title.
const char *pm_flags_title(const PmFlags &f);
