/*
 * Asks the kernel configuration tool idcheck which installed driver already claims an I/O address
 * or memory range, and shows the warnings that report a clash. io_check_address and mem_check_low
 * cut the text a user typed down to the form idcheck takes; idcheck_io_owner and idcheck_mem_owner
 * pass it to ask, which builds the idcheck command, runs it through the given CommandRunner and
 * drops an answer naming one of the program's own drivers. Each warning function puts a Warning on
 * its stack and writes its lines; when the function returns, the Warning's destructor shows the
 * box, waits for one key and removes it.
 */
#include "support/idcheck.h"

#include <cstdio>
#include <cstring>

#include "support/attribs.h"
#include "support/common.h"

namespace {

// The runner's answer is the owning driver's name; "" when the runner fails, answers nothing, or
// names one of OWN (only an exact match counts).
std::string ask(const char *option, const std::string &low, const std::string &high,
    std::initializer_list<const char *> own, const CommandRunner &runner)
{
    char cmd[160];
    snprintf(cmd, sizeof cmd, "/etc/conf/bin/idcheck -r %s -l %s -u %s", option, low.c_str(), high.c_str());
    std::string answer;
    if (!runner(cmd, answer) || answer.empty())
        return "";
    for (const char *name : own)
        if (answer == name)
            return "";
    return answer;
}

// Used both to fill the box and for its text, so the whole warning is one colour.
attr_t warning_attr() { return color_attr(A_BOLD, COLOR_WHITE, COLOR_RED); }

// A boxed warning window in its own panel; the caller writes the text,
// the destructor waits for a key and takes the window away.
class Warning {
public:
    // The panel is made only when the window was; failing either ends the program with FATAL and
    // the program name.
    Warning(int rows, int cols, int y, int x, const char *fatal)
    {
        w = newwin(rows, cols, y, x);
        if (!w || !(p_ = new_panel(w)))
            fatal_exit(fatal, program_name());
        keypad(w, TRUE);
        fill_window(w, ' ' | warning_attr());
        draw_frame(w);
        wattrset(w, warning_attr());
    }
    // The screen is brought up to date before waiting, so the text written since construction is
    // seen before the key is read.
    ~Warning()
    {
        wattrset(w, A_NORMAL);
        update_panels();
        doupdate();
        read_key(w);
        hide_panel(p_);
        del_panel(p_);
        delwin(w);
        update_panels();
    }
    // Not copyable: two copies would delete the same panel and window twice.
    Warning(const Warning &) = delete;
    Warning &operator=(const Warning &) = delete;
    WINDOW *w = nullptr;

private:
    PANEL *p_ = nullptr;
};

}  // namespace

std::string io_check_address(const char *text)
{
    if (!text)
        return "";
    // Zeros are skipped as well: "0x0324" and "0x324" both give "324". Text that is all blanks, or
    // has no figure 1-9, gives "".
    const char *p = text;
    while (*p && !(*p >= '1' && *p <= '9'))
        p++;
    std::string s(p);
    size_t last = s.find_last_not_of(' ');
    return last == std::string::npos ? "" : s.substr(0, last + 1);
}

std::string mem_check_low(const char *text)
{
    if (!text)
        return "";
    const char *p = text;
    // "0x0D0000" skips '0', 'x' and '0' and gives "D0000"; text with no letter A-F at all gives
    // "".
    while (*p && !strchr("abcdefABCDEF", *p))
        p++;
    std::string low(p);
    size_t last = low.find_last_not_of(' ');
    return last == std::string::npos ? "" : low.substr(0, last + 1);
}

std::string idcheck_io_owner(
    const std::string &address, std::initializer_list<const char *> own, const CommandRunner &runner)
{
    // An empty address never reaches idcheck.
    if (address.empty())
        return "";
    // The one address is both the low and the high end of the range asked about.
    return ask("-a", address, address, own, runner);
}

std::string idcheck_mem_owner(const std::string &low, const std::string &high, std::initializer_list<const char *> own,
    const CommandRunner &runner)
{
    // LOW and HIGH go to idcheck as given, without the empty check the I/O query makes.
    return ask("-c", low, high, own, runner);
}

void io_conflict_warning(const std::string &driver, const char *address, const char *fatal)
{
    beep();
    // The warning is shown and waits for its key when wn goes out of scope at the end of this
    // function, after every line is written.
    Warning wn(12, 56, 10, 18, fatal);
    mvwprintw(wn.w, 2, 3, "WARNING: It appears that the '%s' driver is using", driver.c_str());
    mvwprintw(wn.w, 3, 3, "         the same I/O Port Address: %s.", address);
    mvwprintw(wn.w, 5, 3, "Please use another I/O address for this board or");
    mvwprintw(wn.w, 6, 3, "reconfigure the '%s' driver before installing", driver.c_str());
    mvwprintw(wn.w, 7, 3, "this driver.");
    mvwprintw(wn.w, 10, 3, "Please press any key to continue: ");
}

void mem_conflict_warning(const std::string &driver, const char *address, const std::string &high, const char *fatal)
{
    beep();
    Warning wn(13, 56, 9, 18, fatal);
    mvwprintw(wn.w, 2, 3, "WARNING: It appears that the '%s' driver is using", driver.c_str());
    mvwprintw(wn.w, 3, 3, "         the same Memory Address range from ");
    // HIGH is written after a "0x" of its own; ADDRESS is printed as given.
    mvwprintw(wn.w, 4, 8, "         %s to 0x%s", address, high.c_str());
    mvwprintw(wn.w, 6, 3, "Please use another Memory address for this board or");
    mvwprintw(wn.w, 7, 3, "reconfigure the '%s' driver before installing", driver.c_str());
    mvwprintw(wn.w, 8, 3, "this driver.");
    mvwprintw(wn.w, 11, 3, "Please press any key to continue: ");
}

void same_io_warning(int other, int self, const char *address, const char *fatal)
{
    Warning wn(10, 56, 12, 18, fatal);
    beep();
    // Counted from 0 by the caller: boards 0 and 2 are shown as Board 1 and Board 3.
    mvwprintw(wn.w, 2, 3, "WARNING: It appears that both Board %d and Board %d", other + 1, self + 1);
    mvwprintw(wn.w, 3, 3, "         have the same I/O Port Address: %s.", address);
    mvwprintw(wn.w, 5, 3, "Please use a unique I/O addresses for each board.");
    mvwprintw(wn.w, 8, 3, "Hit any key to continue: ");
}
