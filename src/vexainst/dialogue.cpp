// The -e dialogue: the board screen and what follows from it.
#include <cerrno>
#include <cstring>
#include <string>

#include "support/common.h"
#include "support/shell.h"
#include "support/terminal.h"
#include "vexainst/dialogue.h"
#include "vexainst/runstate.h"
#include "vexainst/vexainst.h"

void run_dialogue()
{
    build_letter_pool();
    if (build_board_screen() != 0)
        fatal_exit("Create panel1 failed in vexainst.", program_name());
    show_board_screen();
    run.aborted = run.done = false;
    run_board_screen();
    hide_board_screen();
    if (run.aborted)
        leave(1);
    // The installation saved the dialogue's configuration; the merged tree
    // it went on with is not the file's.
    std::string failed = run.config_error;
    if (failed.empty() && run.install_failed)
        failed = "the driver package could not be installed";
    if (failed.empty() && run.config_saved && !copy_atomic("/etc/nurv/vexa/vexaconf.bak", "/etc/nurv/vexa/vexaconf"))
        failed = std::string("/etc/nurv/vexa/vexaconf: ") + strerror(errno);
    if (!failed.empty()) {
        std::string msg = std::string(program_name() ? program_name() : "vexainst") +
            ": the configuration was not saved (" + failed + "); /etc/nurv/vexa/vexaconf is unchanged.\n";
        leave_with(msg.c_str(), 1);
    }
}
