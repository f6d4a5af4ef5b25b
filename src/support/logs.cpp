// Log review after the driver tools ran, and the kernel relink question.
#include "support/logs.h"
#include "support/terminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

#include "support/attribs.h"
#include "support/common.h"
#include "support/shell.h"
#include "support/ui/prompt.h"

namespace {
constexpr int CTRL_B = 2;
constexpr int CTRL_F = 6;
constexpr int CTRL_N = 14;
constexpr int CTRL_P = 16;
constexpr int CTRL_Q = 17;
constexpr int ESC = 27;

// Caps the log menu at 255 items; the rest of a longer log is not shown.
constexpr size_t MAX_ITEMS = 255;
constexpr size_t ITEM_WIDTH = 64;

// Reads like fgets(buf, size, f): up to size - 1 bytes, ending after a newline.
bool read_piece(std::istream &in, std::string &piece, size_t size)
{
    piece.clear();
    char c;
    // With size 100 at most 99 bytes are read; a longer line comes back over several calls. False
    // only when nothing at all was read.
    while (piece.size() + 1 < size && in.get(c)) {
        piece += c;
        if (c == '\n')
            break;
    }
    return !piece.empty();
}

// The menu library refuses item names with unprintable characters, and
// tool output carries tabs; expand those, show the rest as '?'.
std::string printable(const std::string &s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c == '\t') {
            // A tab pads with blanks to the next multiple of 8: "ab\t" becomes "ab" and six
            // blanks.
            do
                out += ' ';
            while (out.size() % 8);
        } else if (c < 0x20 || c >= 0x7f) {
            out += '?';
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void hide_and_free(PANEL *p, WINDOW *w)
{
    hide_panel(p);
    update_panels();
    doupdate();
    del_panel(p);
    delwin(w);
}
}  // namespace

bool status_reports_error(std::istream &in)
{
    std::string line;
    // Only the first 99 bytes of the first line are looked at; an empty file reports no error.
    if (!read_piece(in, line, 100))
        return false;
    size_t b = line.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return false;
    size_t e = line.find_last_not_of(" \t\r\n");
    line = line.substr(b, e - b + 1);
    for (char c : line)
        if (c < '0' || c > '9')
            return true;
    // After trimming, "0" and "00" are success; "1", "-1" and "0 1" are failures, since any
    // non-digit or non-zero digit counts.
    return line.find_first_not_of('0') != std::string::npos;
}

std::vector<std::string> log_menu_lines(std::istream &in)
{
    std::vector<std::string> lines;
    std::string piece;
    // Pieces of at most 79 bytes: a 200-byte line gives items of 79, 79 and 42 bytes; blank lines,
    // or pieces of one byte, are skipped.
    while (lines.size() < MAX_ITEMS && read_piece(in, piece, 80)) {
        if (piece.size() <= 1)
            continue;
        if (piece.back() == '\n')
            piece.pop_back();
        std::string shown = printable(piece);
        // Cut after tab expansion, which can make a piece longer than it was.
        if (shown.size() > ITEM_WIDTH)
            shown.resize(ITEM_WIDTH);
        lines.push_back(shown);
    }
    return lines;
}

bool prepare_log_files()
{
    return tmp_prepare(build_path("instlog").c_str()) && tmp_prepare(build_path("nurvlog").c_str());
}

int check_log(const std::string &dir)
{
    std::ifstream in(dir + "/nurvlog");
    // No status file, or a status without an error, returns 0 without showing anything.
    if (!in || !status_reports_error(in))
        return 0;

    WINDOW *w = newwin(6, COLS - 14, 16, 7);
    PANEL *p = w ? new_panel(w) : nullptr;
    if (!p)
        fatal_exit("Error return from newwin");
    draw_frame(w);
    keypad(w, TRUE);
    mvwprintw(w, 2, 2, "There were errors encountered during the process.");
    show_panel(p);
    int answer = ask_yes_no(w, 3, 2, "Do you want to review the error log file (y/n)? ") ? 1 : 2;
    hide_and_free(p, w);
    return answer;
}

int view_log(const std::string &dir)
{
    const std::string instlog = dir + "/instlog";
    std::ifstream in(instlog);
    if (!in)
        return 0;
    std::vector<std::string> lines = log_menu_lines(in);
    // A log that opens but gives no menu lines ends the program.
    if (lines.empty())
        fatal_exit("Error encountered from checking file:", instlog.c_str());

    std::vector<ITEM *> items;
    for (const std::string &l : lines) {
        ITEM *it = new_item(l.c_str(), "");
        if (!it)
            fatal_exit("Error return from create menu. ErrItems=", l.c_str());
        items.push_back(it);
    }
    // The menu library takes a null-terminated array; items must stay alive until after free_menu.
    items.push_back(nullptr);
    MENU *m = new_menu(items.data());
    if (!m)
        fatal_exit("Error return from create menu. ErrItems=", lines.back().c_str());
    set_menu_mark(m, " ");
    int r = 0, c = 0;
    // scale_menu gives the rows and columns the items need; the window adds two of each for the
    // frame, and the menu's subwindow sits at 1,1 inside it.
    scale_menu(m, &r, &c);
    WINDOW *w = newwin(r + 2, c + 2, 5, 0);
    PANEL *p = w ? new_panel(w) : nullptr;
    if (!p)
        fatal_exit("Error return from newwin");
    draw_frame(w);
    keypad(w, TRUE);
    set_menu_fore(m, color_attr(A_BOLD, COLOR_WHITE, COLOR_BLUE));
    set_menu_back(m, color_attr(A_NORMAL, COLOR_GREEN, COLOR_BLACK));
    WINDOW *sub = derwin(w, r, c, 1, 1);
    set_menu_win(m, w);
    set_menu_sub(m, sub);
    show_panel(p);
    int result = 0;
    if (post_menu(m) != E_OK) {
        fprintf(stderr, "Couldn't post menu\n");
        result = -1;
    } else {
        update_panels();
        doupdate();
        for (bool leave = false; !leave;) {
            int k = next_key(w);
            int req = 0;
            switch (k) {
            case CTRL_N:
            case 'j':
            case KEY_DOWN:
                req = REQ_NEXT_ITEM;
                break;
            case CTRL_P:
            case 'k':
            case KEY_UP:
                req = REQ_PREV_ITEM;
                break;
            case CTRL_F:
                req = REQ_SCR_DPAGE;
                break;
            case CTRL_B:
                req = REQ_SCR_UPAGE;
                break;
            case ESC:
            case CTRL_Q:
            case 'Q':
            case 'q':
                leave = true;
                break;
            default:
                beep();
                break;
            }
            // Keys outside the map beep, and so does a request the menu refuses, such as moving
            // down from the last item.
            if (req && menu_driver(m, req) != E_OK)
                beep();
            update_panels();
            doupdate();
        }
        // Unposted before freeing; free_menu comes before free_item and the subwindow before its
        // parent, since items and windows in use cannot be freed.
        unpost_menu(m);
    }
    hide_panel(p);
    update_panels();
    doupdate();
    free_menu(m);
    for (ITEM *it : items)
        if (it)
            free_item(it);
    del_panel(p);
    delwin(sub);
    delwin(w);
    return result;
}

void relink_kernel()
{
    WINDOW *w = newwin(status_row - 6, COLS - 9, 5, 5);
    PANEL *p = w ? new_panel(w) : nullptr;
    if (!p)
        fatal_exit("Error return from newwin");
    draw_frame(w);
    keypad(w, TRUE);
    attr_t title = color_attr(A_BOLD, COLOR_WHITE, COLOR_RED);
    wattrset(w, title);
    // 15 is the length of " Relink Kernel ", centred on the top frame line.
    mvwprintw(w, 0, centre_column(w, 15), " Relink Kernel ");
    wattrset(w, color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK));
    show_panel(p);
    if (!ask_yes_no(w, 1, 2, "Do you really want to rebuild the kernel now (y/n)? ")) {
        hide_and_free(p, w);
        return;
    }

    show_line(w, 3, "\tThe UNIX Operating System kernel will be rebuilt");
    show_line(w, 4, "\tto include your configuration changes during");
    show_line(w, 5, "\tthe next system reboot.");
    // The /tmp names in the command are rewritten to the build directory by sh_logged.
    switch (sh_logged("/etc/conf/bin/idbuild >/tmp/instlog 2>&1;echo $? >/tmp/nurvlog")) {
    case ToolResult::NotRun:
        // The log files could not be made as our own: the tool is not run.
        show_line(w, 7, "Cannot create the log files; the kernel is not rebuilt.");
        press_any_key(w, 8, 2);
        hide_and_free(p, w);
        return;
    // Only a clean run pauses here; a failed run has already been through the log question and,
    // when asked for, the review.
    case ToolResult::Ok:
        press_any_key(w, 8, 2);
        break;
    default:
        break;
    }
    // Reached only after idbuild ran; the NotRun case returned above without writing the relink
    // log.
    write_relink_log(true);
    hide_and_free(p, w);
}

ToolResult sh_logged(const char *cmd)
{
    // When either log file cannot be made, the tool is not run.
    if (!prepare_log_files())
        return ToolResult::NotRun;
    sh(in_build_dir(cmd).c_str());
    // check_log and view_log read the build directory by default, matching where the rewritten
    // command wrote its logs.
    switch (check_log()) {
    case 0:
        return ToolResult::Ok;
    case 1:
        view_log();
        return ToolResult::FailedReviewed;
    default:
        return ToolResult::FailedNotReviewed;
    }
}

void write_relink_log(bool rebuilt)
{
    // tmp_write makes RELINK_LOG and hands the open file to the callback, which writes "0" or "1"
    // and a newline.
    tmp_write(RELINK_LOG, [rebuilt](FILE *f) { fputs(rebuilt ? "0\n" : "1\n", f); });
}
