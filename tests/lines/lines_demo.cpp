// Opens the screens behind F5 of the board screen for one board of a
// configuration file, without the board screen:
//   lines_demo [-m] [-y] [-d] [-n COUNT] [-i] FILE BOARD
// -m manual port IDs, -y every board configured, -d DIM modules on, -n the Zvm module count, -i run the real
// installation at the end (otherwise it is only reported). After the
// screen ends it writes the result and the tree to /tmp/lines_demo.out.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/common.h"
#include "vexainst/dialogue.h"
#include "vexainst/lines/lines.h"
#include "vexainst/runstate.h"

int main(int argc, char **argv)
{
    set_program_name("lines_demo");
    bool configured = false, real_install = false;
    int c;
    bool dim = false;
    int modules = -1;
    while ((c = getopt(argc, argv, "myidn:")) != -1) {
        if (c == 'd')
            dim = true;
        if (c == 'n')
            modules = atoi(optarg);
        if (c == 'm')
            run.auto_ids = false;
        else if (c == 'y')
            configured = true;
        else if (c == 'i')
            real_install = true;
    }
    if (argc - optind != 2) {
        fprintf(stderr, "usage: lines_demo [-m] [-y] [-d] [-n COUNT] [-i] FILE BOARD\n");
        return 2;
    }
    FILE *fp = fopen(argv[optind], "r");
    if (!fp || read_config(fp) != 0) {
        perror(argv[optind]);
        return 2;
    }
    fclose(fp);
    int board = atoi(argv[optind + 1]);
    run.cfg_vexa = run.inc_vexa = true;
    run.board_count = count_boards();
    for (int i = 0; configured && i < run.board_count; i++)
        MarkConfigured(i);
    if (dim)
        SetDimSetting("Yes");
    int installs = 0;
    if (!real_install)
        lines::set_installers({[] { return 0; }, [&installs] { return ++installs; }});
    build_letter_pool();
    screen_init();
    background_window = newwin(0, 0, 0, 0);
    background_panel = new_panel(background_window);
    fill_window(background_window, ' ' | color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK));
    mvwprintw(background_window, 0, 2, "lines_demo");
    update_panels();
    doupdate();
    // The module count the board screen's page would pass on.
    if (modules >= 0 && find_board(board))
        find_board(board)->b.nmod[0] = static_cast<uint8_t>(modules);
    int r = open_line_screens(find_board(board), board);
    screen_end();
    // Kept in a file: the terminal's last rows would not hold the tree.
    FILE *out = fopen("/tmp/lines_demo.out", "w");
    if (!out)
        return 1;
    fprintf(out, "result %d installs %d\n", r, installs);
    write_config(out, "", "");
    fclose(out);
    return 0;
}
