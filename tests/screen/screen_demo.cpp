// Hosts the window services that no program reaches on its own yet, so the
// screen tests can drive them: screen_demo scr2win FILE | help FILE | frame
#include <cstring>

#include "support/common.h"

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    screen_init();
    background_window = newwin(LINES, COLS, 0, 0);
    background_panel = new_panel(background_window);
    fill_window(background_window, 177 | color_attr(A_ALTCHARSET, COLOR_GREEN, COLOR_WHITE));
    update_panels();
    doupdate();
    if (!strcmp(argv[1], "scr2win") && argc > 2) {
        scr2win(argv[2]);
    } else if (!strcmp(argv[1], "help") && argc > 2) {
        help_page(argv[2]);
        update_panels();
        doupdate();
        // a key after the pager shows that it has returned
        wgetch(background_window);
    } else if (!strcmp(argv[1], "frame")) {
        WINDOW *w = newwin(6, 20, 5, 10);
        PANEL *p = new_panel(w);
        draw_frame(w);
        mvwaddstr(w, 2, 2, "FRAME");
        (void)p;
        update_panels();
        doupdate();
        wgetch(w);
    }
    screen_end();
    return 0;
}
