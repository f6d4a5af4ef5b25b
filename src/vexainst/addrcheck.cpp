// I/O and memory address checks against the drivers in the kernel
// configuration (idcheck) and against the other boards of the dialogue.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/common.h"
#include "support/shell.h"
#include "vexainst/dialogue.h"
#include "vexainst/runstate.h"

namespace {
CommandRunner idcheck_runner = sh_first_line;

std::string owner_from(const std::string &answer)
{
    // An empty answer, or this driver's own earlier installation.
    if (answer.empty() || answer == "vexa")
        return "";
    return answer;
}

attr_t warning_attr()
{
    return color_attr(A_BOLD, COLOR_WHITE, COLOR_RED);
}

// A boxed warning window in its own panel, filled and shown; the caller
// writes the text, then wait_and_remove reads the key.
struct Warning {
    WINDOW *w = nullptr;
    PANEL *p = nullptr;
};

Warning open_warning(int rows, int cols, int y, int x, const char *fatal)
{
    Warning wn;
    wn.w = newwin(rows, cols, y, x);
    if (!wn.w || !(wn.p = new_panel(wn.w)))
        fatal_exit(fatal, run.progname.c_str());
    keypad(wn.w, TRUE);
    fill_window(wn.w, ' ' | warning_attr());
    draw_frame(wn.w);
    wattrset(wn.w, warning_attr());
    return wn;
}

void wait_and_remove(Warning &wn)
{
    wattrset(wn.w, A_NORMAL);
    update_panels();
    doupdate();
    read_key(wn.w);
    hide_panel(wn.p);
    del_panel(wn.p);
    delwin(wn.w);
    update_panels();
}
} // namespace

void set_idcheck_runner(const CommandRunner &runner)
{
    idcheck_runner = runner ? runner : CommandRunner(sh_first_line);
}

std::string io_check_address(const char *text)
{
    if (!text)
        return "";
    const char *p = text;
    while (*p && !(*p >= '1' && *p <= '9'))
        p++;
    std::string s(p);
    return s.substr(0, s.find_last_not_of(' ') == std::string::npos ? 0 : s.find_last_not_of(' ') + 1);
}

bool mem_check_range(const char *text, std::string &low, std::string &high)
{
    if (!text)
        return false;
    const char *p = text;
    while (*p && !strchr("abcdefABCDEF", *p))
        p++;
    if (!*p)
        return false;
    low = p;
    low.resize(low.find_last_not_of(' ') + 1);
    size_t n = low.size();
    if (n <= 5) {
        high = std::string("0") + low[0] + (n > 1 && low[1] == '8' ? "FFFF" : "7FFF");
    } else if (n == 8) {
        high = "0" + low.substr(0, 4) + "7FFF";
    } else {
        // The text rule gives no 32 KB window here: start + 0x7FFF.
        unsigned long start = strtoul(low.c_str(), nullptr, 16);
        char buf[24];
        snprintf(buf, sizeof buf, "0%lX", start + 0x7FFFUL);
        high = buf;
    }
    return true;
}

std::string idcheck_io_owner(const char *text, const CommandRunner &runner)
{
    std::string addr = io_check_address(text);
    if (addr.empty())
        return "";
    char cmd[160];
    snprintf(cmd, sizeof cmd, "/etc/conf/bin/idcheck -r -a -l %s -u %s", addr.c_str(), addr.c_str());
    std::string answer;
    if (!runner(cmd, answer))
        return "";
    return owner_from(answer);
}

std::string idcheck_mem_owner(const char *text, const CommandRunner &runner)
{
    std::string low, high;
    if (!mem_check_range(text, low, high))
        return "";
    char cmd[160];
    snprintf(cmd, sizeof cmd, "/etc/conf/bin/idcheck -r -c -l %s -u %s", low.c_str(), high.c_str());
    std::string answer;
    if (!runner(cmd, answer))
        return "";
    return owner_from(answer);
}

int ChkIoAddr(const char *text)
{
    std::string who = idcheck_io_owner(text, idcheck_runner);
    if (who.empty())
        return 0;
    beep();
    Warning wn = open_warning(12, 56, 10, 18, "Error return from newwin in ChkIoAddr.");
    mvwprintw(wn.w, 2, 3, "WARNING: It appears that the '%s' driver is using", who.c_str());
    mvwprintw(wn.w, 3, 3, "         the same I/O Port Address: %s.", text);
    mvwprintw(wn.w, 5, 3, "Please use another I/O address for this board or");
    mvwprintw(wn.w, 6, 3, "reconfigure the '%s' driver before installing", who.c_str());
    mvwprintw(wn.w, 7, 3, "this driver.");
    mvwprintw(wn.w, 10, 3, "Please press any key to continue: ");
    wait_and_remove(wn);
    return 1;
}

int ChkMemAddr(const char *text)
{
    std::string who = idcheck_mem_owner(text, idcheck_runner);
    if (who.empty())
        return 0;
    std::string low, high;
    mem_check_range(text, low, high);
    beep();
    Warning wn = open_warning(13, 56, 9, 18, "Error return from newwin in ChkMemAddr.");
    mvwprintw(wn.w, 2, 3, "WARNING: It appears that the '%s' driver is using", who.c_str());
    mvwprintw(wn.w, 3, 3, "         the same Memory Address range from ");
    mvwprintw(wn.w, 4, 8, "         %s to 0x%s", text, high.c_str());
    mvwprintw(wn.w, 6, 3, "Please use another Memory address for this board or");
    mvwprintw(wn.w, 7, 3, "reconfigure the '%s' driver before installing", who.c_str());
    mvwprintw(wn.w, 8, 3, "this driver.");
    mvwprintw(wn.w, 11, 3, "Please press any key to continue: ");
    wait_and_remove(wn);
    return 1;
}

void SameIoMsg(int other, int self, const char *text)
{
    Warning wn = open_warning(10, 56, 12, 18, "Error return from newwin in SameIoMsg.");
    beep();
    mvwprintw(wn.w, 2, 3, "WARNING: It appears that both Board %d and Board %d", other + 1, self + 1);
    mvwprintw(wn.w, 3, 3, "         have the same I/O Port Address: %s.", text);
    mvwprintw(wn.w, 5, 3, "Please use a unique I/O addresses for each board.");
    mvwprintw(wn.w, 8, 3, "Hit any key to continue: ");
    wait_and_remove(wn);
}
