// Runs the steps that follow an accepted pmczzinst dialogue on the family's
// configuration file as it stands, the way the program will:
//   pmczz_probe p|m|r|s|a [NSCR_DEVICES]
// The letter selects the family as pmczzinst's options do ("m": mczz); a
// device count chooses the screen multiplexer. Exit status: 1 when the file
// is missing, 2 when it does not parse, else what the steps return.
#include <cstdio>
#include <cstdlib>

#include "pmczzinst/pmczz.h"
#include "pmczzinst/pmczzbuild.h"
#include "pmczzinst/pmczzparse.h"
#include "support/terminal.h"

int main(int argc, char **argv)
{
    if (argc < 2)
        return 100;
    set_program_name("pmczz_probe");
    const char f = argv[1][0];
    const PmFamily &family = pm_family_for(f == 'p', f == 'r', f == 's', f == 'a');
    FILE *fp = fopen(family.conf, "r");
    if (!fp)
        leave_perror(family.conf, 1);
    if (pm_read_config(fp) != 0)
        leave(2);
    fclose(fp);
    PmNscrChoice nscr;
    if (argc > 2) {
        nscr.install = true;
        nscr.devices = atoi(argv[2]);
    }
    screen_init();
    int status = pm_install_family(family, pm_count_boards(), nscr);
    leave(status);
}
