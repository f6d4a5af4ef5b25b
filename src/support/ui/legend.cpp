#include "support/ui/legend.h"

#include "support/attribs.h"
#include "support/common.h"

namespace ui {
namespace {
// The rows are static texts, so their addresses tell them apart.
const char *shown_upper = nullptr;
const char *shown_lower = nullptr;
}  // namespace

void show_legend(const char *upper, const char *lower)
{
    if (shown_upper == upper && shown_lower == lower)
        return;
    WINDOW *w = background_window ? background_window : stdscr;
    int height = getmaxy(w);
    wattrset(w, color_attr(A_BOLD, COLOR_WHITE, COLOR_BLUE));
    // Rows shorter than the screen are filled out with blanks, so nothing
    // of the previous legend stays behind.
    if (status_row - 1 >= 0 && status_row - 1 < height)
        mvwprintw(w, status_row - 1, 0, "%-80s", upper);
    if (status_row < height)
        mvwprintw(w, status_row, 0, "%-80s", lower);
    wattrset(w, A_NORMAL);
    shown_upper = upper;
    shown_lower = lower;
}

void legend_invalidate() { shown_upper = shown_lower = nullptr; }

}  // namespace ui
