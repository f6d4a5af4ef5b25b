// The options screen's place in this program, the finishing sequence of the
// last configuration screens, and the entry from the board screen.
#include "support/common.h"
#include "vexainst/lines/kit.h"
#include "vexainst/runstate.h"
#include "vexainst/vexabuild.h"
#include "vexainst/vexainst.h"

namespace lines {
namespace {
// Installer hooks set from outside this file. An empty member makes finish_sequence fall back to
// InstallNscr or Install.
Installers installers;
}  // namespace

void set_installers(const Installers &i) { installers = i; }

// Returns 0 when the screen is finished and the choice is kept, 1 for going back, and 2 for any
// other outcome. The altpin field starts from the tree's current setting.
int NscrConf()
{
    NscrChoice c;
    c.altpin = tree_altpin();
    switch (nscr_options_screen(c, {NSCR_INSTALL_FILE, NSCR_COUNT_FILE}, program_name())) {
    case ui::Outcome::Done:
        keep_nscr_choice(c);
        return 0;
    case ui::Outcome::Back:
        return 1;
    default:
        return 2;
    }
}

// Returns 0 only if every step succeeds. The multiplexer installer signals success with 0, but the
// driver installer signals success with a nonzero value, so the two checks are inverted.
int finish_sequence()
{
    if (NscrConf() != 0)
        return 1;
    show_legend(Legend::Blank);
    update_panels();
    doupdate();
    if (nscr_install_chosen) {
        read_nscr_sizes(NSCR_SIZ_FILE);
        if ((installers.nscr ? installers.nscr() : InstallNscr()) != 0)
            return 1;
    }
    if ((installers.driver ? installers.driver() : Install()) == 0)
        return 1;
    return 0;
}

}  // namespace lines

// Returns 1 for a null node, a node that is not a board, or a board type that is neither Zvm nor
// concentrator. Otherwise it returns the chosen screen's result. A method field of "Custom"
// (spaces trimmed) selects the custom screens.
int open_line_screens(NODE *board, int board_ordinal)
{
    using namespace lines;
    if (!board || board->type != BOARD_NODE)
        return 1;
    int t = board->b.brdtype;
    if (is_zvm_type(t))
        return ZvmConf(board_ordinal, board->b.nmod[0]);
    if (!is_conc_board_type(t))
        return 1;
    bool custom = board->b.method && trim(board->b.method) == "Custom";
    Variant v = is_vexz_type(t) ? Variant::VexZ : is_grid_type(t) ? Variant::Gridlet : Variant::KZ;
    if (!custom)
        return BasicConf(board_ordinal, v);
    if (v == Variant::VexZ)
        return VexCustom(board_ordinal);
    return KzCustom(board_ordinal, v == Variant::Gridlet);
}
