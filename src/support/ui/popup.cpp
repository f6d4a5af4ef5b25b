/*
 * Builds a curses menu from a list of texts inside a framed panel window, runs its own key loop
 * until Enter or a quit key, and returns the chosen index. choose fits a null-terminated list and
 * a form field to it: it sizes the pop-up, places it beside the field and preselects the entry
 * that matches the field's text, ignoring surrounding blanks. The menu, its items and its
 * subwindow are freed before return; the framed window goes with the PanelWindow.
 */
#include "support/ui/popup.h"

#include <menu.h>

#include <algorithm>
#include <cstring>

#include "support/attribs.h"
#include "support/common.h"
#include "support/ui/panel.h"

namespace ui {
namespace {
// Trims spaces only; an empty or all-blank string gives "", and " Yes " gives "Yes".
std::string trimmed(const char *s)
{
    std::string t = s;
    size_t b = t.find_first_not_of(' ');
    if (b == std::string::npos)
        return "";
    return t.substr(b, t.find_last_not_of(' ') - b + 1);
}
}  // namespace

int choice_popup(
    const std::vector<std::string> &texts, int rows, int y, int x, int current, const char *fatal, const char *who)
{
    int n = static_cast<int>(texts.size());
    if (n == 0)
        return -1;
    // Starts at 1 so that a list of empty texts still gets a one-column menu.
    int width = 1;
    for (const std::string &t : texts)
        width = std::max(width, static_cast<int>(t.size()));
    rows = std::max(1, std::min(rows, n));
    int h = rows + 2, w = width + 2;
    // Keeps the bottom frame above the two legend rows. With LINES = 25 and h = 12, a y of 20
    // becomes 25 - 2 - 12 = 11.
    if (y + h > LINES - 2)
        y = std::max(0, LINES - 2 - h);
    if (x + w > COLS)
        x = std::max(0, COLS - w);

    std::vector<ITEM *> items;
    for (const std::string &t : texts)
        items.push_back(new_item(t.c_str(), ""));
    // new_menu expects the item array to end with a null pointer.
    items.push_back(nullptr);
    MENU *m = new_menu(items.data());
    PanelWindow pw;
    if (!pw.open(h, w, y, x) || !m)
        fatal_exit(fatal, who);
    WINDOW *pwin = pw.win();
    keypad(pwin, TRUE);
    fill_window(pwin, ' ' | color_attr(A_NORMAL, COLOR_CYAN, COLOR_BLACK));
    draw_frame(pwin);
    // The menu's subwindow sits inside the frame, one cell in from each edge.
    WINDOW *ms = derwin(pwin, rows, width, 1, 1);
    set_menu_win(m, pwin);
    set_menu_sub(m, ms);
    set_menu_format(m, rows, 1);
    set_menu_mark(m, "");
    set_menu_fore(m, color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLUE));
    set_menu_back(m, color_attr(A_NORMAL, COLOR_GREEN, COLOR_BLACK));
    if (current >= 0 && current < n)
        set_current_item(m, items[current]);
    post_menu(m);

    int chosen = -1;
    for (;;) {
        update_panels();
        doupdate();
        int k = read_menu_key(pwin);
        if (k == '\r' || k == KEY_ENTER) {
            chosen = item_index(current_item(m));
            break;
        }
        if (k == 27 || k == 'q' || k == 'Q')
            break;
        // Only codes above KEY_MAX, the range of menu requests, are passed to menu_driver; plain
        // characters and curses key codes beep.
        if (k <= KEY_MAX || menu_driver(m, k) != E_OK)
            beep();
    }
    unpost_menu(m);
    free_menu(m);
    for (ITEM *it : items)
        if (it)
            free_item(it);
    hide_panel(pw.panel());
    // The subwindow is deleted only after free_menu, because the menu refers to it until then.
    delwin(ms);
    return chosen;
}

int choose(FIELD *f, const char *const *list, const char *who, int down, int right)
{
    int n = 0, width = 1;
    for (; list[n]; n++)
        width = std::max(width, static_cast<int>(strlen(list[n])));
    int frows, fcols, frow, fcol, off, nbuf;
    field_info(f, &frows, &fcols, &frow, &fcol, &off, &nbuf);
    std::string now = trimmed(field_buffer(f, 0));
    std::vector<std::string> texts;
    int current = -1;
    for (int i = 0; i < n; i++) {
        texts.emplace_back(list[i]);
        // When several entries trim to the same text, the first of them is preselected.
        if (current < 0 && trimmed(list[i]) == now)
            current = i;
    }
    // The pop-up shows at most ten rows. It is placed 6 rows below the field's row and to the
    // right of the field's column by the widest entry plus 8, then moved by the caller's offsets.
    return choice_popup(texts, std::min(n, 10), frow + 6 + down, fcol + width + 8 + right, current,
        "Error return from newwin in Choices.", who);
}

}  // namespace ui
