/*
 * A panel window that installation steps write progress lines into, one row per line starting at
 * row, under a frame and a centred title. line respects quiet, while show and show_fitting always
 * write, and show_fitting wraps long text at blanks. close hides and frees the panel only once, so
 * the destructor does nothing after an explicit close.
 */
#include "support/ui/progress.h"

#include <cstring>
#include <string>

#include "support/attribs.h"
#include "support/common.h"
#include "support/ui/prompt.h"

ProgressWindow::ProgressWindow(const char *fatal_msg, const char *fatal_who, int rows_less)
{
    w_ = newwin(LINES - rows_less, COLS - 14, 5, 7);
    p_ = w_ ? new_panel(w_) : nullptr;
    if (!p_)
        fatal_exit(fatal_msg, fatal_who);
    keypad(w_, TRUE);
}

void ProgressWindow::frame(const char *text)
{
    fill_window(w_, ' ' | color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK));
    draw_frame(w_);
    if (text)
        title(text);
}

void ProgressWindow::title(const char *text)
{
    wattrset(w_, color_attr(A_BOLD, COLOR_WHITE, COLOR_RED));
    mvwprintw(w_, 0, centre_column(w_, static_cast<int>(strlen(text))), "%s", text);
    wattrset(w_, A_NORMAL);
}

void ProgressWindow::line(const char *text)
{
    if (!quiet)
        show(text);
}

void ProgressWindow::show(const char *text) { show_line(w_, row++, text); }

int ProgressWindow::show_fitting(const char *text)
{
    // For a window 66 columns wide, room is 63: columns 2 to 64, with the frame in column 65.
    const size_t room = static_cast<size_t>(getmaxx(w_) - 3);  // column 2 up to the frame
    std::string rest = text;
    int used = 0;
    while (rest.size() > room) {
        // Breaks at the last blank at or before room. When there is no such blank, or it is at
        // position 0, the text is cut hard at room. A blank at the cut is dropped from the next
        // row.
        size_t cut = rest.rfind(' ', room);
        if (cut == std::string::npos || cut == 0)
            cut = room;
        show_line(w_, row + used++, rest.substr(0, cut).c_str());
        rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
    }
    show_line(w_, row + used++, rest.c_str());
    // row itself is not advanced; the returned count says how many rows the text took.
    return used;
}

void ProgressWindow::close()
{
    if (!p_)
        return;
    hide_panel(p_);
    update_panels();
    doupdate();
    del_panel(p_);
    delwin(w_);
    p_ = nullptr;
    w_ = nullptr;
}

bool ProgressWindow::ask_rebuild(bool installed)
{
    if (!installed) {
        // A kernel built now would not have the new driver.
        show_line(w_, row, "The driver could not be installed; the kernel is not rebuilt.");
        press_any_key(w_, row + 1, 2, "Please press any key to continue: ");
        return false;
    }
    wattrset(w_, color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK));
    return ask_yes_no(w_, row, 2, "Do you want to rebuild the kernel now (y/n)? ");
}
