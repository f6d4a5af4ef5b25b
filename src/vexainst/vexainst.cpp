// vexainst: configures and installs the multi-board vexa driver.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "config/families.h"
#include "config/vexa.h"
#include "support/common.h"
#include "support/runlock.h"
#include "support/shell.h"
#include "support/terminal.h"
#include "support/ui/backdrop.h"
#include "support/version.h"
#include "vexainst/runstate.h"
#include "vexainst/vexainst.h"

namespace {
// The splash window and its panel stay open for the rest of the run.
WINDOW *first_win = nullptr;
PANEL *first_panel = nullptr;

void read_options(int argc, char **argv)
{
    int c;
    opterr = 0;  // unknown letters are ignored
    // A family letter sets its configuration path, runs its mark command and sets both its flags;
    // with several family letters the last path wins while all flags stay set. Any other letter
    // besides c, i and q has no effect.
    while ((c = getopt(argc, argv, "adeciqrs")) != -1) {
        if (const Family *f = family_by_option(static_cast<char>(c))) {
            run.config_path = f->conf;
            sh(f->mark_command);
            run.configure(*f);
            continue;
        }
        switch (c) {
        case 'c':
            run.reconfigure = true;
            break;
        case 'i':
            run.install_mode = true;
            break;
        case 'q':
            run.removal_words = true;
            break;
        default:
            break;
        }
    }
}

void FirstMsg()
{
    static const char checking[] = " System checking and initializing... ";
    static const char wait[] = " Please wait ";
    // The width is the message length plus two frame columns, at a fixed place on the screen.
    first_win = newwin(5, static_cast<int>(sizeof checking - 1) + 2, 9, 21);
    if (!first_win || !(first_panel = new_panel(first_win)))
        fatal_exit("Error return from newwin in FirstMsg", program_name());
    // Nothing is typed here: the cursor need not be carried to the window.
    leaveok(first_win, TRUE);
    draw_frame(first_win);
    attr_t a = color_attr(A_BOLD, COLOR_WHITE, COLOR_RED);
    // With removal wording only the blinking wait text is shown, on the middle row.
    if (run.removal_words) {
        wattrset(first_win, a | A_BLINK);
        mvwprintw(first_win, 2, 13, "%s", wait);
    } else {
        wattrset(first_win, a);
        mvwprintw(first_win, 1, 1, "%s", checking);
        wattrset(first_win, a | A_BLINK);
        mvwprintw(first_win, 3, 13, "%s", wait);
    }
    wattrset(first_win, A_NORMAL);
    update_panels();
    doupdate();
}

void Background() { open_background("Error return from newwin in Background", program_name()); }

void DispalyHeader()
{
    WINDOW *header = open_header("Error return from newwin in DispalyHeader", program_name());
    char banner[80];
    snprintf(banner, sizeof banner, "Sevrin Interface %s", NURV_VERSION);
    wattrset(header, color_attr(A_BOLD, COLOR_YELLOW, COLOR_BLUE));
    header_centred(header, 1, banner);
    header_centred(header, 2, "Multiport Serial Adapter Configuration and Installation");
    wattrset(header, A_NORMAL);
}

void run_sibling_dialogue(const char *option, const char *file)
{
    char cmd[64];
    // The sibling program gets -c when reconfiguring, otherwise -i, then its family's option
    // letter.
    snprintf(cmd, sizeof cmd, "/etc/nurv/install.xx %s %s", run.reconfigure ? "-c" : "-i", option);
    // The curses screen is suspended so the sibling dialogue's output owns the terminal, and is
    // restored afterwards.
    screen_suspend();
    sh(cmd, Output::Shown);
    screen_resume();
    // An abandoned dialogue may leave no file at all; the run then ends
    // without installing instead of failing on the missing file.
    if (access("/etc/nurv/vexa/ABORT", F_OK) == 0)
        return;
    read_family_file(file);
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

    run.microchannel = is_microchannel();
    screen_init();
    // A marker left by an earlier run is removed so that only this run's dialogue can signal an
    // abort.
    sh("rm -f /etc/nurv/vexa/ABORT");
    // Which family markers existed before the options run their mark commands; an aborted run
    // removes only the markers it created.
    run.had_wavx = access("/etc/nurv/vexa/WAVX", F_OK) == 0;
    run.had_pczk = access("/etc/nurv/vexa/PCZK", F_OK) == 0;
    run.had_corv = access("/etc/nurv/vexa/CORV", F_OK) == 0;
    read_options(argc, argv);
    FirstMsg();
    Background();
    DispalyHeader();
    // The board screen brings background and header to the terminal with
    // its own first paint: one pass over the cells instead of two.
    if (!run.cfg_vexa) {
        update_panels();
        doupdate();
    }

    // Only the vexa family's own file is read here; sibling files are read after their dialogue
    // ends.
    if (run.cfg_vexa)
        read_family_file(run.config_path.c_str());
    run.board_count = count_boards();

    if (run.cfg_vexa) {
        run_dialogue();
    } else {
        // At most one sibling dialogue runs, in the order pczk, corv, wavx.
        if (run.cfg_pczk)
            run_sibling_dialogue("-r", "/etc/nurv/vexa/pczkconf");
        else if (run.cfg_corv)
            run_sibling_dialogue("-a", "/etc/nurv/vexa/corvconf");
        else if (run.cfg_wavx)
            run_sibling_dialogue("-s", "/etc/nurv/vexa/wavxconf");
        // Installation runs only when no dialogue left the abort marker; a failed install ends
        // with status 1 and a message.
        if (access("/etc/nurv/vexa/ABORT", F_OK) != 0) {
            Install();
            if (run.install_failed) {
                std::string msg = std::string(program_name()) +
                    ": the driver package could not be installed; the one installed before is kept.\n";
                leave_with(msg.c_str(), 1);
            }
        } else {
            if (!run.had_pczk)
                sh("rm -f /etc/nurv/vexa/PCZK");
            if (!run.had_corv)
                sh("rm -f /etc/nurv/vexa/CORV");
            if (!run.had_wavx)
                sh("rm -f /etc/nurv/vexa/WAVX");
        }
    }
    leave(0);
}
