/*
 * Two prompts for a window already on screen: each writes its text at the given place, pushes the
 * panels to the terminal, then reads keys.
 */
#include "support/ui/prompt.h"
#include "support/terminal.h"

#include <panel.h>

bool ask_yes_no(WINDOW *w, int row, int col, const char *question)
{
    mvwprintw(w, row, col, "%s", question);
    update_panels();
    doupdate();
    for (;;) {
        int k = next_key(w);
        if (k == 'y' || k == 'Y')
            return true;
        if (k == 'n' || k == 'N')
            return false;
        beep();
    }
}

void press_any_key(WINDOW *w, int row, int col, const char *text)
{
    mvwprintw(w, row, col, "%s", text);
    update_panels();
    doupdate();
    next_key(w);
}
