/*
 * Shows a framed, scrollable menu of the given texts near (y, x) and returns the index of the
 * chosen text, or -1 when the list is empty or the user leaves with Escape or q. The window is
 * moved so that it stays within the right edge and above the last two screen lines. Its height is
 * limited to the requested rows and to the number of items. The items, menu, panel and windows are
 * all released before the function returns. If the menu or its panel cannot be made, the program
 * ends with the caller's message.
 */
#include "vexainst/popup.h"

#include <algorithm>

#include "support/common.h"
#include "vexainst/runstate.h"

int choice_popup(const std::vector<std::string> &texts, int rows, int y, int x, int current, const char *fatal)
{
    int n = static_cast<int>(texts.size());
    if (n == 0)
        return -1;
    int width = 1;
    for (const std::string &t : texts)
        width = std::max(width, static_cast<int>(t.size()));
    // Clamped to between 1 and the item count. For example, asking for 10 rows with 3 texts gives
    // 3 menu rows and a window 5 high once the frame is added.
    rows = std::max(1, std::min(rows, n));
    int h = rows + 2, w = width + 2;
    if (y + h > LINES - 2)
        y = std::max(0, LINES - 2 - h);
    if (x + w > COLS)
        x = std::max(0, COLS - w);

    std::vector<ITEM *> items;
    for (const std::string &t : texts)
        items.push_back(new_item(t.c_str(), ""));
    items.push_back(nullptr);
    MENU *m = new_menu(items.data());
    WINDOW *pw = newwin(h, w, y, x);
    PANEL *pp = pw ? new_panel(pw) : nullptr;
    if (!m || !pp)
        fatal_exit(fatal, run.progname.c_str());
    keypad(pw, TRUE);
    fill_window(pw, ' ' | color_attr(A_NORMAL, COLOR_CYAN, COLOR_BLACK));
    draw_frame(pw);
    WINDOW *ms = derwin(pw, rows, width, 1, 1);
    set_menu_win(m, pw);
    set_menu_sub(m, ms);
    set_menu_format(m, rows, 1);
    set_menu_mark(m, "");
    set_menu_fore(m, color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLUE));
    set_menu_back(m, color_attr(A_NORMAL, COLOR_GREEN, COLOR_BLACK));
    // An out-of-range current index leaves the menu on its first item.
    if (current >= 0 && current < n)
        set_current_item(m, items[current]);
    post_menu(m);

    int chosen = -1;
    for (;;) {
        update_panels();
        doupdate();
        int k = read_menu_key(pw);
        if (k == '\r' || k == KEY_ENTER) {
            chosen = item_index(current_item(m));
            break;
        }
        if (k == 27 || k == 'q' || k == 'Q')
            break;
        // Only codes above KEY_MAX, the menu request range, are passed to menu_driver. Plain and
        // curses keys beep, as do requests the menu rejects, such as moving past either end.
        if (k <= KEY_MAX || menu_driver(m, k) != E_OK)
            beep();
    }
    unpost_menu(m);
    free_menu(m);
    for (ITEM *it : items)
        if (it)
            free_item(it);
    hide_panel(pp);
    del_panel(pp);
    delwin(ms);
    delwin(pw);
    return chosen;
}
