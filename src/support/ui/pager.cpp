/*
 * Shows text files in pop-up panels over the current screen: a short framed notice that one key
 * closes, and a paged help viewer. Both read the file through read_pieces, which cuts long lines
 * into pieces of a fixed width and turns an unreadable file into a note saying why, so the
 * caller's dialogue goes on. help_page writes its paging legend straight onto the status row, so
 * it first invalidates the legend that show_legend remembers. Each pop-up is a PanelWindow that is
 * hidden before the function returns and freed when it goes out of scope.
 */
#include "support/ui/pager.h"
#include "support/terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/attribs.h"
#include "support/common.h"
#include "support/ui/legend.h"
#include "support/ui/panel.h"

namespace {
// The text in pieces of at most PIECE characters, without their newlines.
// A text that cannot be read becomes a note that says so: help is asked
// for in the middle of a dialogue, which must go on without it.
std::vector<std::string> read_pieces(const char *file, int piece)
{
    std::vector<std::string> out;
    FILE *f = fopen(file, "r");
    if (!f) {
        // strerror is read right after the failed fopen, while errno still describes that failure.
        std::string reason = strerror(errno);
        out = {"", "This help text cannot be shown:", "", file, reason};
        for (std::string &l : out)
            if (static_cast<int>(l.size()) > piece)
                l.resize(piece);
        return out;
    }
    char buf[128];
    // fgets stores at most piece characters plus the terminator, so a longer line arrives as
    // several pieces; buf must therefore hold piece + 1 bytes, which the callers' widths of 59 and
    // 79 keep well inside 128.
    while (fgets(buf, piece + 1, f)) {
        size_t l = strlen(buf);
        // Only the piece that ends a line carries its newline. With piece 79, an 80-character line
        // gives a 79-character piece and a 1-character piece, while a line of exactly 79
        // characters gives the line and then an empty piece made from its newline alone.
        if (l && buf[l - 1] == '\n')
            buf[l - 1] = '\0';
        out.emplace_back(buf);
    }
    fclose(f);
    return out;
}

// Picks the same window that show_legend in legend.cpp writes to.
WINDOW *legend_window() { return background_window ? background_window : stdscr; }

const char *const LEGEND_FIRST = " <ESC>=Quit                                               <Page Down>=Next Page ";
const char *const LEGEND_SHORT = "                             Press ANY key to continue.                         ";
const char *const LEGEND_LAST = " <ESC>=Quit                                             <Page Up>=Previous Page ";
const char *const LEGEND_MIDDLE = " <ESC>=Quit            <Page Down>=Next Page            <Page Up>=Previous Page ";
}  // namespace

void scr2win(const char *file)
{
    // Pieces of 59 columns start at column 2 and end at column 60, just inside the frame of the
    // 62-column window.
    const std::vector<std::string> text_lines = read_pieces(file, 59);
    const int n = static_cast<int>(text_lines.size());
    // Texts under 22 pieces are placed so that the bottom frame always lands on screen row 24 (top
    // + n + 3); for example, n = 5 gives top 16 and the prompt on row 23. Longer texts start at
    // row 0.
    int top = n < 22 ? 21 - n : 0;
    // curses would make the window and clip it; a text whose prompt falls
    // off the screen is refused as a window that cannot be made.
    ui::PanelWindow pw;
    // For n = 5 the prompt row is 16 + 5 + 2 = 23, so a 24-line terminal passes and a 23-line
    // terminal is refused.
    if (top + n + 2 >= LINES || !pw.open(n + 4, 62, top, 12))
        fatal_exit("Error return from newwin in scr2win");
    WINDOW *w = pw.win();
    attr_t text = color_attr(A_NORMAL, COLOR_BLACK, COLOR_CYAN);
    fill_window(w, ' ' | text);
    keypad(w, TRUE);
    wattrset(w, text);
    // Only the first 22 pieces are written, while the window height and the prompt row still
    // follow n.
    for (int i = 1; i <= 22 && i <= n; i++)
        mvwprintw(w, i, 2, "%s", text_lines[i - 1].c_str());
    mvwprintw(w, n + 2, 2, "Press any key to continue: ");
    box(w, 0, 0);
    update_panels();
    doupdate();
    // Whatever key comes back closes the pop-up; its value is not looked at.
    next_key(w);
    // Hiding the panel and updating the screen uncovers what lay beneath before the PanelWindow
    // frees the window on return.
    hide_panel(pw.panel());
    update_panels();
    doupdate();
}

void help_page(const char *file)
{
    // A page of 16 rows fills rows 1 to 16 of the 18-row window, between its top and bottom frame
    // rows.
    constexpr int page = 16;
    const std::vector<std::string> lines = read_pieces(file, 79);
    const int n = static_cast<int>(lines.size());
    // first is the 1-based number of the line on window row 1, and row r shows lines[first + r -
    // 2]; with first = 17, row 1 shows lines[16].
    int first = 1;
    bool redraw = true;
    // Set once the one-page legend is chosen, and never cleared afterwards.
    bool any_key_ends = false;

    ui::PanelWindow pw;
    if (!pw.open(18, 78, 5, 1))
        fatal_exit("Error creating a new window/panel");
    WINDOW *w = pw.win();
    keypad(w, TRUE);
    attr_t text = color_attr(A_NORMAL, COLOR_BLACK, COLOR_CYAN);
    fill_window(w, ' ' | text);
    wattrset(w, text);
    box(w, 0, 0);
    // The name is bracketed on the bottom frame row so that its closing bracket always sits in
    // column 74; a 10-character name puts '[' in column 63.
    mvwprintw(w, 17, 73 - static_cast<int>(strlen(file)), "[%s]", file);

    WINDOW *lw = legend_window();
    // The status row is written here: the next screen legend redraws.
    ui::legend_invalidate();
    for (;;) {
        // Only a page change repaints the interior; the legend is rewritten on every pass.
        if (redraw) {
            clear_interior(w);
            // The loop stops at the end of the text, so rows after the last line of the final page
            // stay blank.
            for (int row = 1; row <= page && first + row - 2 < n; row++)
                mvwprintw(w, row, 2, "%s", lines[first + row - 2].c_str());
            redraw = false;
        }
        const char *legend;
        // For n = 40: first = 1 gives LEGEND_FIRST, first = 17 gives LEGEND_MIDDLE (40 - 17 = 23
        // is not under 16), and first = 33 gives LEGEND_LAST (7). For n = 10 the text fits one
        // page and LEGEND_SHORT is used.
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
        // 27 is the Esc key code, the same value as ui::ESC in keys.h.
        if (k == 'Q' || k == 'q' || k == 27)
            break;
        if (k == 'N' || k == 'n' || k == KEY_NPAGE) {
            // Moves forward only while lines remain past this page: with n = 40, first 17 becomes
            // 33, but at 33 the test 40 >= 49 fails and the page stays.
            if (n >= first + page) {
                first += page;
                redraw = true;
            }
        } else if (k == 'P' || k == 'p' || k == KEY_PPAGE) {
            // first only moves in steps of 16 from 1, so a value above 1 is at least 17 and
            // stepping back never goes below 1.
            if (first > 1) {
                first -= page;
                redraw = true;
            }
        } else if (k == ERR) {
            // nothing arrived
        } else if (any_key_ends) {
            break;
        }
    }
    // No doupdate follows, so the terminal keeps showing the pop-up until the caller's next screen
    // update.
    hide_panel(pw.panel());
    update_panels();
}
