// A window in its own panel (with an optional inner window) that takes
// itself off the screen and frees itself when its owner goes.
#pragma once
#include <curses.h>
#include <panel.h>

namespace ui {

class PanelWindow {
public:
    PanelWindow() = default;
    ~PanelWindow() { close(); }
    PanelWindow(const PanelWindow &) = delete;
    PanelWindow &operator=(const PanelWindow &) = delete;

    // The window at (y, x) and its panel; with `inner`, a window inside the
    // frame as well. False (and nothing kept) when any of them cannot be made.
    bool open(int h, int w, int y, int x, bool inner = false);
    // Hides and frees the panel, then the windows (the inner one first).
    void close();

    WINDOW *win() const { return win_; }
    WINDOW *inner() const { return inner_; }
    PANEL *panel() const { return panel_; }
    explicit operator bool() const { return panel_ != nullptr; }

private:
    WINDOW *win_ = nullptr;
    WINDOW *inner_ = nullptr;
    PANEL *panel_ = nullptr;
};

}  // namespace ui
