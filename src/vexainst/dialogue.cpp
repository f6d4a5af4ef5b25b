// The -e dialogue: the board screen and what follows from it.
#include <cstdlib>

#include "support/common.h"
#include "vexainst/dialogue.h"
#include "vexainst/runstate.h"
#include "vexainst/vexainst.h"

void run_dialogue()
{
    build_letter_pool();
    if (build_board_screen() != 0)
        fatal_exit("Create panel1 failed in vexainst.", run.progname.c_str());
    show_board_screen();
    run.aborted = run.done = false;
    while (!run.done) {
        int key = read_key(board_window());
        board_screen_key(key);
        update_panels();
        doupdate();
    }
    hide_board_screen();
    if (run.aborted) {
        clear();
        refresh();
        screen_end();
        exit(1);
    }
    SaveBrdConf(board_screen_values());
    system("cp /etc/nurv/vexa/vexaconf.bak /etc/nurv/vexa/vexaconf");
}
