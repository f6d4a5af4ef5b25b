// The window an installation writes its progress lines into.
#pragma once
#include <curses.h>
#include <panel.h>

class ProgressWindow {
public:
    // A framed (screen lines - ROWS_LESS) x (screen columns - 14) window at
    // row 5, column 7 in its own panel; fatal_exit(msg, who) when it cannot
    // be made.
    ProgressWindow(const char *fatal_msg, const char *fatal_who, int rows_less = 6);
    ~ProgressWindow() { close(); }
    ProgressWindow(const ProgressWindow &) = delete;
    ProgressWindow &operator=(const ProgressWindow &) = delete;

    WINDOW *win() const { return w_; }
    // Row the next line goes to (from 1).
    int row = 1;
    // With `quiet` only `show` writes; `line` is suppressed.
    bool quiet = false;

    // Blanks, frame and a centred bold title on the top frame row.
    void frame(const char *title);
    void title(const char *title);
    // The next progress line (nothing when quiet), shown at once.
    void line(const char *text);
    // The next line whatever `quiet` says.
    void show(const char *text);
    // TEXT from the current row on, broken at blanks to stay inside the
    // frame; the rows used.
    int show_fitting(const char *text);
    // The rebuild question at the current row when the driver went in
    // (true: the user wants the kernel rebuilt); otherwise why there is none.
    bool ask_rebuild(bool installed);
    void close();

private:
    WINDOW *w_ = nullptr;
    PANEL *p_ = nullptr;
};
