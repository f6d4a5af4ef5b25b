/*
 * Makes and frees a window, its optional inner window and its panel as one unit; open first closes
 * whatever is held and undoes any partial work when a step fails.
 */
#include "support/ui/panel.h"

namespace ui {

bool PanelWindow::open(int h, int w, int y, int x, bool inner)
{
    close();
    win_ = newwin(h, w, y, x);
    if (!win_)
        return false;
    if (inner)
        inner_ = derwin(win_, h - 2, w - 2, 1, 1);
    panel_ = !inner || inner_ ? new_panel(win_) : nullptr;
    if (!panel_) {
        close();
        return false;
    }
    return true;
}

void PanelWindow::close()
{
    if (panel_) {
        hide_panel(panel_);
        del_panel(panel_);
        panel_ = nullptr;
    }
    if (inner_)
        delwin(inner_);
    if (win_)
        delwin(win_);
    win_ = inner_ = nullptr;
}

}  // namespace ui
