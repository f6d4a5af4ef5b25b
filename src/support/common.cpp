// Pop-up texts, the help pager, key readers, field hooks and progress lines.
#include "support/common.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

WINDOW *background_window = nullptr;
PANEL *background_panel = nullptr;

namespace {
constexpr int CTRL_F = 6;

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

WINDOW *legend_window()
{
    return background_window ? background_window : stdscr;
}
} // namespace

void scr2win(const char *file)
{
    FILE *f = open_text_or_die(file);
    int n = count_pieces(f, 59);
    int top = n < 22 ? 21 - n : 0;
    // curses would make the window and clip it; a text whose prompt falls
    // off the screen is refused as a window that cannot be made.
    WINDOW *w = (top + n + 2 < LINES) ? newwin(n + 4, 62, top, 12) : nullptr;
    PANEL *p = w ? new_panel(w) : nullptr;
    if (!w || !p) {
        fclose(f);
        fatal_exit("Error return from newwin in scr2win");
    }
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
    show_panel(p);
    update_panels();
    doupdate();
    wgetch(w);
    hide_panel(p);
    update_panels();
    doupdate();
    del_panel(p);
    delwin(w);
    fclose(f);
}

namespace {
const char *const LEGEND_FIRST = " <ESC>=Quit                                               <Page Down>=Next Page ";
const char *const LEGEND_SHORT = "                             Press ANY key to continue.                         ";
const char *const LEGEND_LAST = " <ESC>=Quit                                             <Page Up>=Previous Page ";
const char *const LEGEND_MIDDLE = " <ESC>=Quit            <Page Down>=Next Page            <Page Up>=Previous Page ";
} // namespace

void help_page(const char *file)
{
    constexpr int page = 16;
    FILE *f = open_text_or_die(file);
    int n = count_pieces(f, 79);
    rewind(f);
    int first = 1;
    bool redraw = true;
    bool any_key_ends = false;

    WINDOW *w = newwin(18, 78, 5, 1);
    PANEL *p = w ? new_panel(w) : nullptr;
    if (!w || !p) {
        fclose(f);
        fatal_exit("Error creating a new window/panel");
    }
    keypad(w, TRUE);
    attr_t text = color_attr(A_NORMAL, COLOR_BLACK, COLOR_CYAN);
    fill_window(w, ' ' | text);
    wattrset(w, text);
    box(w, 0, 0);
    mvwprintw(w, 17, 73 - static_cast<int>(strlen(file)), "[%s]", file);

    char buf[128];
    WINDOW *lw = legend_window();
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

        int k = wgetch(w);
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
    hide_panel(p);
    update_panels();
    del_panel(p);
    delwin(w);
}

int read_key(WINDOW *w)
{
    int k = wgetch(w);
    if (k != CTRL_F)
        return k;
    int d = wgetch(w);
    if (d >= '0' && d <= '9')
        return KEY_F(d - '0');
    return d;
}

int translate_menu_key(int k)
{
    switch (k) {
    case 8:
    case 26:
    case KEY_UP:
    case KEY_LEFT:
        return REQ_PREV_MATCH;
    case 10:
    case KEY_DOWN:
    case KEY_RIGHT:
        return REQ_NEXT_MATCH;
    case 14:
        return REQ_NEXT_ITEM;
    case 16:
        return REQ_PREV_ITEM;
    case 24:
        return REQ_CLEAR_PATTERN;
    case KEY_LL:
        return REQ_LAST_ITEM;
    case 17:
        return MENU_LEAVE_REQUEST;
    default:
        return k;
    }
}

int read_menu_key(WINDOW *w)
{
    return translate_menu_key(read_key(w));
}

void field_enter_hook(FORM *f)
{
    FIELD *cur = current_field(f);
    attr_t a = color_attr(A_STANDOUT | A_REVERSE, COLOR_CYAN, COLOR_BLACK);
    set_field_fore(cur, a);
    set_field_back(cur, a);
}

void field_leave_hook(FORM *f)
{
    FIELD *cur = current_field(f);
    attr_t a = color_attr(A_NORMAL, COLOR_CYAN, COLOR_BLACK);
    set_field_fore(cur, a);
    set_field_back(cur, a);
}

void show_line(WINDOW *w, int row, const char *text)
{
    wattrset(w, color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK));
    mvwprintw(w, row, 2, "%s", text);
    update_panels();
    doupdate();
}

FIELD *new_label_field(int row, int col, int width, const char *text, attr_t attr, bool new_page)
{
    FIELD *f = new_field(1, width, row, col, 0, 0);
    if (!f)
        return nullptr;
    set_field_buffer(f, 0, text);
    field_opts_off(f, O_ACTIVE | O_EDIT);
    set_field_fore(f, attr);
    set_field_back(f, attr);
    if (new_page)
        set_new_page(f, TRUE);
    return f;
}
