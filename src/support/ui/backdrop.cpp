/*
 * Builds the layers under every screen: a full-screen shaded window kept in the shared background
 * globals and pushed to the bottom panel, and a four-row title band in its own panel, onto which
 * header_centred writes centred lines. Either window failing ends the program through fatal_exit.
 */
#include "support/ui/backdrop.h"

#include <cstdio>
#include <cstring>

#include "support/attribs.h"
#include "support/common.h"

void open_background(const char *fatal_msg, const char *fatal_who)
{
    background_window = newwin(LINES, COLS, 0, 0);
    if (!background_window || !(background_panel = new_panel(background_window)))
        fatal_exit(fatal_msg, fatal_who);
    // curses clears the whole terminal on a full-screen window's first
    // refresh; every cell is written anyway, so that clear only costs bytes.
    clearok(background_window, FALSE);
    fill_window(background_window, 177 | color_attr(A_ALTCHARSET, COLOR_GREEN, COLOR_WHITE));
    bottom_panel(background_panel);
}

WINDOW *open_header(const char *fatal_msg, const char *fatal_who)
{
    WINDOW *w = newwin(4, COLS, 0, 0);
    if (!w || !new_panel(w))
        fatal_exit(fatal_msg, fatal_who);
    fill_window(w, 177 | color_attr(A_ALTCHARSET, COLOR_WHITE, COLOR_GREEN));
    return w;
}

void header_centred(WINDOW *w, int row, const char *text)
{
    char line[79];
    int len = static_cast<int>(strlen(text));
    int left = centre_column_width(78, len);
    // line holds at most 78 characters, so longer text is cut there; otherwise the left padding
    // comes from centre_column_width and the rest of the 78 columns are blanks.
    snprintf(line, sizeof line, "%*s%s%*s", left, "", text, 78 - left - len > 0 ? 78 - left - len : 0, "");
    mvwprintw(w, row, 1, "%s", line);
}
