// The " Nscreen/Altpin " options screen, the finishing sequence of the
// last configuration screens, and the entry from the board screen.
#include "support/common.h"
#include "vexainst/lines/kit.h"
#include "vexainst/runstate.h"
#include "vexainst/vexabuild.h"
#include "vexainst/vexainst.h"

namespace lines {
namespace {
enum { K_INSTALL = 40, K_DEVICES = 41, K_ALTPIN = 42 };

Installers installers;

void activation(FormScreen &s)
{
    FIELD *count = s.find(K_DEVICES);
    bool on = s.text(s.find(K_INSTALL)) != "No ";
    if (on)
        field_opts_on(count, O_ACTIVE);
    else
        field_opts_off(count, O_ACTIVE);
}
} // namespace

void set_installers(const Installers &i)
{
    installers = i;
}

int NscrConf()
{
    FormScreen s;
    if (!s.open(LINES - 6, COLS - 14, 5, 7, " Nscreen/Altpin "))
        fatal_exit("Error return from newwin in NscrConf.", run.progname.c_str());
    NscrOptions o = read_nscr_options(NSCR_INSTALL_FILE, NSCR_COUNT_FILE);
    s.label(1, 4, "Do you wish to install NurvScreen?", label_attr());
    FIELD *first = s.value(1, 40, 3, o.install, {K_INSTALL, nscr_install_list()});
    s.label(3, 9, "Number of NurvScreen devices:", label_attr());
    s.value(3, 40, 3, o.devices, {K_DEVICES, nscr_count_list()});
    s.label(6, 4, "Altpin setting:", label_attr());
    s.value(6, 21, 3, o.altpin, {K_ALTPIN, altpin_list()});
    s.post(first);
    activation(s);
    show_legend(Legend::Options);
    for (;;) {
        s.refresh();
        int key = read_key(s.win);
        FIELD *f = s.current();
        const FieldInfo in = s.info(f);
        switch (key) {
        case '\t':
        case '\r':
        case '\n':
        case KEY_ENTER:
        case KEY_UP:
        case KEY_DOWN:
        case KEY_LEFT:
        case KEY_RIGHT:
            if (in.kind == K_INSTALL)
                activation(s);
            form_driver(s.form, key == KEY_UP || key == KEY_LEFT ? REQ_PREV_FIELD : REQ_NEXT_FIELD);
            break;
        case ' ':
            s.set(f, next_choice(in.list, s.text(f)));
            if (in.kind == K_INSTALL)
                activation(s);
            break;
        case KEY_F(1):
            help_page(in.kind == K_INSTALL   ? "/etc/nurv/text/info/nscr_info1"
                 : in.kind == K_DEVICES ? "/etc/nurv/text/info/nscr_info2"
                                        : "/etc/nurv/text/info/altpin_info");
            show_legend(Legend::Options);
            break;
        case KEY_F(4):
            s.close();
            return 1;
        case 27:
        case 'q':
        case 'Q':
            s.close();
            return 2;
        case KEY_F(5):
        case KEY_F(6):
            save_nscr_options({s.text(s.find(K_INSTALL)), trim(s.text(s.find(K_DEVICES))), s.text(s.find(K_ALTPIN))},
                              NSCR_INSTALL_FILE, NSCR_COUNT_FILE);
            s.close();
            return 0;
        default:
            beep();
            break;
        }
    }
}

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

} // namespace lines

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
