// Runs the screen-multiplexer installation the way the last dialogue screen
// does, before the driver installation:
//   nscr_probe COUNT [install]
// exit status: InstallNscr's result (the driver installation follows only
// with "install" and a result of 0).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/vexa.h"
#include "support/common.h"
#include "vexainst/runstate.h"
#include "vexainst/vexabuild.h"
#include "vexainst/vexainst.h"

int main(int argc, char **argv)
{
    if (argc < 2)
        return 100;
    set_program_name("nscr_probe");
    nscr_install_chosen = true;
    nscr_device_count = atoi(argv[1]);
    read_nscr_sizes();
    screen_init();
    int r = InstallNscr();
    if (r == 0 && argc > 2 && strcmp(argv[2], "install") == 0) {
        FILE *fp = fopen("/etc/nurv/vexa/vexaconf", "r");
        if (!fp || read_config(fp) != 0) {
            screen_end();
            return 101;
        }
        fclose(fp);
        run.cfg_vexa = run.inc_vexa = true;
        Install();
    }
    screen_end();
    return r;
}
