// Installation of the second driver family: the pczz and mczz drivers, the
// npa stub and the screen multiplexer, with their windows and logs, and the
// steps that follow an accepted dialogue.
#pragma once
#include "pmczzinst/families.h"
#include "pmczzinst/pmczzdriver.h"

// Installs the driver for the first BOARDS board records: package, boot and
// shutdown scripts, tunables, the multiplexer header, and the rebuild
// question. A missing size file ends the program with status 1.
// `nscr_chosen`: the multiplexer was chosen on the second screen. False
// when idinstall could not install the driver: the one installed before
// is put back.
bool PczzInstall(int boards, bool nscr_chosen);
bool MczzInstall(int boards, bool nscr_chosen);
// Installs the screen multiplexer with DEVICES devices of PSDEVSZ bytes
// each; 0 done or left out for want of the clone driver, 1 when idinstall
// failed.
int NscrInstall(int devices, int psdevsz);
// Installs the npa stub; 0 done, 1 when idinstall failed (the log has been
// offered for review).
int NpaInstall(PmDriver d);

// What the second screen decided about the multiplexer.
struct PmNscrChoice {
    bool install = false;
    int devices = 32;
};
// The steps after an accepted dialogue for FAMILY with BOARDS boards: the
// configuration written (".bak", then over the file), the multiplexer, the
// npa stub and the driver, in the family's order. Returns the exit status:
// 0, or 1 when the configuration could not be written or an installation
// failed. A missing size file ends the program with status 1.
int pm_install_family(const PmFamily &family, int boards, const PmNscrChoice &nscr);
