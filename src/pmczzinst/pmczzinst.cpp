// pmczzinst: configures the second driver family (pczz, mczz) and the
// single-page board lines of the vexa driver (pczk, wavx, corv).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "pmczzinst/boardform.h"
#include "pmczzinst/pmczz.h"
#include "pmczzinst/pmczzbuild.h"
#include "pmczzinst/pmczzparse.h"
#include "pmczzinst/runflags.h"
#include "pmczzinst/secondwin.h"
#include "support/common.h"
#include "support/runlock.h"
#include "support/terminal.h"
#include "support/ui/backdrop.h"
#include "support/version.h"

namespace {
void DisplayHeader(const char *title)
{
    WINDOW *header = open_header("Error return from newwin in DisplayHeader().", program_name());
    std::string line = std::string(title) + " " + NURV_VERSION;
    wattrset(header, color_attr(A_BOLD, COLOR_YELLOW, COLOR_BLUE));
    header_centred(header, 1, line.c_str());
    header_centred(header, 2, "Multiport Serial Adapter Configuration and Installation");
    wattrset(header, A_NORMAL);
}

void read_configuration(const char *conf)
{
    FILE *fp = fopen(conf, "r");
    if (!fp)
        leave_perror(conf, 1);
    PmParseError error;
    int rc = pm_read_config(fp, &error);
    fclose(fp);
    if (rc != 0)
        leave_with(pm_parse_message(error).c_str(), 2);
}
}  // namespace

int main(int argc, char **argv)
{
    set_program_name(argv[0]);
    if (getuid() != 0)
        fatal_exit("You must be the super-user to execute this program!", program_name());
    // Before anything is touched: two runs would install over each other.
    if (const char *why = nullptr; !take_run_lock(why)) {
        fprintf(stderr, "%s: %s.\n", program_name(), why);
        leave(1);
    }

    screen_init();
    mvaddstr(0, 0, "System checking and initializing...");
    refresh();
    open_background("Error return from newwin in Background().", program_name());
    PmFlags flags = pm_parse_flags(argc, argv);
    const PmFamily &family = pm_flags_family(flags);
    // Background and header reach the terminal with the board form's first
    // paint: one pass over the cells instead of two.
    DisplayHeader(pm_flags_title(flags));

    read_configuration(family.conf);
    if (!run_board_form(flags, family))
        leave(1);
    hide_board_form();

    NscrChoice choice;
    choice.altpin = pm_altpin();
    bool wavx_or_corv = family.key == PmFamilyKey::Wavx || family.key == PmFamilyKey::Corv;
    if (!SecondWin(choice, !wavx_or_corv)) {
        beep();
        leave(1);
    }

    save_board_form();
    if (PmRecord *a = pm_first_value(PM_ALTPIN)) {
        a->value = choice.altpin;
    } else if (choice.altpin) {
        // An altpin chosen on the screen is kept even when the file had none.
        if (PmRecord *r = pm_make_record(PM_ALTPIN)) {
            r->value = choice.altpin;
            pm_last_record()->next = r;
        }
    }
    PmNscrChoice nscr;
    nscr.install = choice.install;
    nscr.devices = choice.devices;
    leave(pm_install_family(family, board_form_boards(), nscr));
}
