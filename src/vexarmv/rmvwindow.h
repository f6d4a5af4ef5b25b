// The removal program's screen: the shaded background, the title band and
// the main window in which every message and question takes the next row.
#pragma once
#include <curses.h>

#include "support/ui/panel.h"

// Background and title band with the program title and version.
void open_removal_screen(const char *program_title);

class RemovalWindow {
public:
    // LINES - 8 rows by COLS - 9 columns at row 5, column 5, framed, with
    // TITLE on its top edge; ends the program when it cannot be made.
    void open(const char *title);
    // TEXT on the message row, which then moves on by one; a full window is
    // cleared first.
    void say(const char *text);
    void skip(int rows = 1) { row_ += rows; }
    // QUESTION on the message row, white on black; y/Y or n/N.
    bool ask(const char *question);
    // TEXT on the message row, then one key.
    void wait_key(const char *text);
    // Clears the window and starts at row 1 again.
    void restart();
    int row() const { return row_; }

private:
    void place();
    void frame();
    ui::PanelWindow pw_;
    const char *title_ = "";
    int row_ = 1;
};
