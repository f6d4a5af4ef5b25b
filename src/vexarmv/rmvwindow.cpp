/*
 * Draws the removal program's curses screen and keeps one framed window as a running log of
 * messages and questions. open_removal_screen paints the background, the status row and the title
 * band, and RemovalWindow::open then makes the message window. Each of say, ask and wait_key first
 * calls place, writes on row_ and moves it down by one, so output runs top to bottom. Once row_
 * passes the last inside row, the window is cleared, framed again and restarted at row 1.
 */
#include "vexarmv/rmvwindow.h"

#include <cstdio>
#include <cstring>

#include "support/attribs.h"
#include "support/common.h"
#include "support/terminal.h"
#include "support/ui/backdrop.h"
#include "support/ui/prompt.h"
#include "support/version.h"

void open_removal_screen(const char *program_title)
{
    const char *err = "Error return from newwin in main().";
    open_background(err, program_name());
    wattrset(background_window, color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLUE));
    // "%80s" of an empty string prints 80 blanks, so the status row is white on blue across 80
    // columns whatever text later lands on it.
    mvwprintw(background_window, status_row, 0, "%80s", "");
    wattrset(background_window, A_NORMAL);

    WINDOW *band = open_header(err, program_name());
    wattrset(band, color_attr(A_BOLD, COLOR_YELLOW, COLOR_BLUE));
    box(band, 0, 0);
    char title[160];
    // The blanks around the title are drawn in the band's bold colours as well; snprintf cuts the
    // whole at 159 characters.
    snprintf(title, sizeof title, "                      %s %s                     ", program_title, NURV_VERSION);
    // Centred by the padded length, so the blanks are split around the middle of the band.
    mvwprintw(band, 1, centre_column(band, static_cast<int>(strlen(title))), "%s", title);
    header_centred(band, 2, "Multiport Serial Adapter Driver Removal");
    wattrset(band, A_NORMAL);
}

void RemovalWindow::open(const char *title)
{
    title_ = title;
    if (!pw_.open(LINES - 8, COLS - 9, 5, 5))
        fatal_exit("Error return from newwin in main().", program_name());
    // keypad makes function and arrow keys arrive as single key codes to the prompts that read
    // from this window.
    keypad(pw_.win(), TRUE);
    frame();
    // update_panels orders the panel stack, and doupdate then writes the result to the terminal in
    // one pass.
    update_panels();
    doupdate();
}

void RemovalWindow::frame()
{
    WINDOW *w = pw_.win();
    draw_frame(w);
    wattrset(w, color_attr(A_BOLD, COLOR_WHITE, COLOR_RED));
    mvwprintw(w, 0, centre_column(w, static_cast<int>(strlen(title_))), "%s", title_);
    wattrset(w, A_NORMAL);
}

void RemovalWindow::restart()
{
    clear_interior(pw_.win());
    frame();
    row_ = 1;
}

// A message that would fall on the frame starts a fresh window instead.
void RemovalWindow::place()
{
    // The frame sits on row 0 and on row getmaxy - 1, so the last inside row is getmaxy - 2. On a
    // 25-line terminal the window has 17 rows, messages use rows 1 to 15, and a message meant for
    // row 16 restarts the window.
    if (row_ > getmaxy(pw_.win()) - 2)
        restart();
}

void RemovalWindow::say(const char *text)
{
    place();
    // Cut to the inside of the frame: a long line must not wrap over it.
    int room = getmaxx(pw_.win()) - 4;
    char line[256];
    snprintf(line, sizeof line, "%.*s", room > 0 ? room : 0, text);
    show_line(pw_.win(), row_++, line);
}

bool RemovalWindow::ask(const char *question)
{
    place();
    wattrset(pw_.win(), color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK));
    // The row moves on whichever answer is given.
    return ask_yes_no(pw_.win(), row_++, 2, question);
}

void RemovalWindow::wait_key(const char *text)
{
    place();
    wattrset(pw_.win(), color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK));
    press_any_key(pw_.win(), row_++, 2, text);
}
