#include "support/ui/pager.h"
#include "support/terminal.h"

#include <cstdio>
#include <cstring>

#include "support/attribs.h"
#include "support/common.h"
#include "support/ui/legend.h"
#include "support/ui/panel.h"

namespace {
FILE *open_text_or_die(const char *file)
{
    FILE *f = fopen(file, "r");
    if (!f)
        leave_perror(file);
    return f;
}

int count_pieces(FILE *f, int piece)
{
    char buf[128];
    int n = 0;
    while (fgets(buf, piece + 1, f))
        n++;
    return n;
}

void strip_newline(char *s)
{
    size_t l = strlen(s);
    if (l && s[l - 1] == '\n')
        s[l - 1] = '\0';
}

WINDOW *legend_window() { return background_window ? background_window : stdscr; }

const char *const LEGEND_FIRST = " <ESC>=Quit                                               <Page Down>=Next Page ";
const char *const LEGEND_SHORT = "                             Press ANY key to continue.                         ";
const char *const LEGEND_LAST = " <ESC>=Quit                                             <Page Up>=Previous Page ";
const char *const LEGEND_MIDDLE = " <ESC>=Quit            <Page Down>=Next Page            <Page Up>=Previous Page ";
}  // namespace

void scr2win(const char *file)
{
    FILE *f = open_text_or_die(file);
    int n = count_pieces(f, 59);
    int top = n < 22 ? 21 - n : 0;
    // curses would make the window and clip it; a text whose prompt falls
    // off the screen is refused as a window that cannot be made.
    ui::PanelWindow pw;
    if (top + n + 2 >= LINES || !pw.open(n + 4, 62, top, 12)) {
        fclose(f);
        fatal_exit("Error return from newwin in scr2win");
    }
    WINDOW *w = pw.win();
    attr_t text = color_attr(A_NORMAL, COLOR_BLACK, COLOR_CYAN);
    fill_window(w, ' ' | text);
    keypad(w, TRUE);
    rewind(f);
    wattrset(w, text);
    char buf[128];
    for (int i = 1; i <= 22 && fgets(buf, 60, f); i++) {
        strip_newline(buf);
        mvwprintw(w, i, 2, "%s", buf);
    }
    mvwprintw(w, n + 2, 2, "Press any key to continue: ");
    box(w, 0, 0);
    update_panels();
    doupdate();
    next_key(w);
    hide_panel(pw.panel());
    update_panels();
    doupdate();
    fclose(f);
}

void help_page(const char *file)
{
    constexpr int page = 16;
    FILE *f = open_text_or_die(file);
    int n = count_pieces(f, 79);
    rewind(f);
    int first = 1;
    bool redraw = true;
    bool any_key_ends = false;

    ui::PanelWindow pw;
    if (!pw.open(18, 78, 5, 1)) {
        fclose(f);
        fatal_exit("Error creating a new window/panel");
    }
    WINDOW *w = pw.win();
    keypad(w, TRUE);
    attr_t text = color_attr(A_NORMAL, COLOR_BLACK, COLOR_CYAN);
    fill_window(w, ' ' | text);
    wattrset(w, text);
    box(w, 0, 0);
    mvwprintw(w, 17, 73 - static_cast<int>(strlen(file)), "[%s]", file);

    char buf[128];
    WINDOW *lw = legend_window();
    // The status row is written here: the next screen legend redraws.
    ui::legend_invalidate();
    for (;;) {
        if (redraw) {
            clear_interior(w);
            for (int row = 1; row <= page && fgets(buf, 80, f); row++) {
                strip_newline(buf);
                mvwprintw(w, row, 2, "%s", buf);
            }
            redraw = false;
        }
        const char *legend;
        if (first == 1 && n > page) {
            legend = LEGEND_FIRST;
        } else if (first == 1) {
            legend = LEGEND_SHORT;
            any_key_ends = true;
        } else if (n - first < page) {
            legend = LEGEND_LAST;
        } else {
            legend = LEGEND_MIDDLE;
        }
        wattrset(lw, color_attr(A_BOLD, COLOR_WHITE, COLOR_BLUE));
        mvwprintw(lw, status_row, 0, "%s", legend);
        wattrset(lw, A_NORMAL);
        update_panels();
        doupdate();

        int k = next_key(w);
        if (k == 'Q' || k == 'q' || k == 27)
            break;
        if (k == 'N' || k == 'n' || k == KEY_NPAGE) {
            if (n >= first + page) {
                first += page;
                redraw = true;
            }
        } else if (k == 'P' || k == 'p' || k == KEY_PPAGE) {
            if (first > 1) {
                first -= page;
                rewind(f);
                for (int i = 1; i < first && fgets(buf, 80, f); i++) {
                }
                redraw = true;
            }
        } else if (k == ERR) {
            // nothing arrived
        } else if (any_key_ends) {
            break;
        }
    }
    fclose(f);
    hide_panel(pw.panel());
    update_panels();
}
