// Terminal modes, signals and the one exit path.
#include "support/terminal.h"

#include "support/attribs.h"
#include "support/builddir.h"
#include "support/shell.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <string>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

bool screen_active = false;
int status_row = 24;

namespace {
std::string progname;

// A signal while the screen is up: the terminal comes back first, then the
// signal takes its usual course. Nothing of ours points the terminal
// elsewhere while a tool runs, so curses' reset reaches it.
void restore_and_leave(int sig)
{
    screen_end();
    remove_build_dir();
    signal(sig, SIG_DFL);
    raise(sig);
}

// Stopped from outside (the keyboard's own stop key is off): the terminal
// is given back while stopped and the screen sent again on continuing.
void stop_and_repaint(int sig)
{
    int saved = errno;
    bool was_up = screen_active;
    if (was_up) {
        def_prog_mode();
        endwin();
    }
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);  // stops here until SIGCONT
    signal(sig, stop_and_repaint);
    if (was_up) {
        reset_prog_mode();
        clearok(curscr, TRUE);
        wrefresh(curscr);
    }
    errno = saved;
}

volatile sig_atomic_t resized = 0;
void note_resize(int) { resized = 1; }

bool terminal_size(int &rows, int &cols)
{
    struct winsize ws { };
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
        return false;
    rows = ws.ws_row;
    cols = ws.ws_col;
    return true;
}

// The terminal changed size. Smaller than the screens: one line asking for
// more room, keys ignored, until it is large enough again; then the whole
// screen is sent again as it was.
void settle_size()
{
    int rows = 0, cols = 0;
    bool asked = false;
    while (terminal_size(rows, cols) && (rows < 24 || cols < 80)) {
        if (!asked) {
            fputs("\r\n", stdout);
            if (const char *cl = tigetstr("clear"); cl && cl != (char *)-1)
                putp(cl);
            printf("Please make the terminal at least 80 columns by 24 lines.");
            fflush(stdout);
            asked = true;
        }
        resized = 0;
        char c;
        // Returns on the next size change (the read is interrupted) or a
        // key, which is dropped: there is no screen to type into.
        if (read(STDIN_FILENO, &c, 1) == 0)
            leave_with("The terminal gives no more input.\n", 1);
    }
    clearok(curscr, TRUE);
    wrefresh(curscr);
}

// Plain text before curses is up.
[[noreturn]] void early_exit(const char *text)
{
    fprintf(stdout, "%s\n", text);
    leave(1);
}
}  // namespace

void set_program_name(const char *argv0)
{
    const char *slash = argv0 ? strrchr(argv0, '/') : nullptr;
    progname = slash ? slash + 1 : (argv0 ? argv0 : "");
}

const char *program_name() { return progname.empty() ? nullptr : progname.c_str(); }

void screen_init()
{
    const char *term = getenv("TERM");
    if (!term || !*term)
        early_exit("The environment variable TERM is not set.");
    setlocale(LC_ALL, "");
    // Our own size-change handler before curses starts: curses then leaves
    // the windows as they are, and a screen that was too small for a while
    // comes back whole (see next_key).
    struct sigaction winch { };
    winch.sa_handler = note_resize;
    sigemptyset(&winch.sa_mask);
    winch.sa_flags = 0;  // no restart: the key read returns and sees the flag
    sigaction(SIGWINCH, &winch, nullptr);
    // newterm instead of initscr: an unknown type gets our message, not curses' exit.
    if (!newterm(term, stdout, stdin)) {
        std::string msg = std::string("Unknown terminal type \"") + term + "\".";
        early_exit(msg.c_str());
    }
    screen_active = true;
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT})
        signal(sig, restore_and_leave);
    signal(SIGTSTP, stop_and_repaint);
    if (!isatty(STDIN_FILENO)) {
        // Keys would never come: every read would fail at once.
        screen_end();
        early_exit("Standard input is not a terminal.");
    }
    if (LINES < 24 || COLS < 80) {
        int l = LINES, c = COLS;
        screen_end();
        char msg[80];
        snprintf(msg, sizeof msg, "Terminal too small (%dx%d): 24 lines and 80 columns needed.", l, c);
        early_exit(msg);
    }
    nonl();
    noecho();
    cbreak();

    // After cbreak, which turns the keyboard signals on again: Ctrl-C and
    // Ctrl-\ are keys here, not signals. Kept as curses' program mode so
    // that a suspend and resume restores it.
    struct termios t;
    if (tcgetattr(STDIN_FILENO, &t) == 0) {
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        t.c_lflag &= ~(ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL);
        if (tcsetattr(STDIN_FILENO, TCSANOW, &t) == 0)
            def_prog_mode();
    }

    clear();
    signal(SIGINT, SIG_IGN);
    keypad(stdscr, TRUE);
    // A slow serial line delivers an escape sequence within a few ms;
    // a user's own ESCDELAY still wins.
    if (!getenv("ESCDELAY"))
        set_escdelay(100);
    start_color();
    use_terminal_default_colours();
    status_row = (LINES >= 24) ? LINES - 1 : 24;
}

int next_key(_win_st *w)
{
    int errors = 0;
    for (;;) {
        errno = 0;
        int k = wgetch(w);
        if (resized) {
            resized = 0;
            settle_size();
        }
        if (k == KEY_RESIZE)
            continue;
        if (k != ERR)
            return k;
        if (errno == EINTR)
            continue;
        // A terminal that hung up gives nothing but errors.
        if (++errors >= 100)
            leave_with("The terminal gives no more input.\n", 1);
    }
}

void screen_end()
{
    if (!screen_active)
        return;
    endwin();
    screen_active = false;
}

void screen_suspend()
{
    if (!screen_active)
        return;
    def_prog_mode();
    endwin();
    screen_active = false;
}

void screen_resume()
{
    if (screen_active)
        return;
    reset_prog_mode();
    screen_active = true;
    clearok(curscr, TRUE);
    doupdate();
}

void leave(int status)
{
    if (screen_active) {
        clear();
        refresh();
        screen_end();
    }
    // A file that could not be replaced kept its old contents: the run did
    // not do all it was asked to.
    for (const std::string &f : failed_writes())
        fprintf(
            stderr, "%s: %s; the file was left as it was.\n", program_name() ? program_name() : "installer", f.c_str());
    if (status == 0 && !failed_writes().empty())
        status = 1;
    fflush(stdout);
    fflush(stderr);
    exit(status);
}

void leave_perror(const char *path, int status)
{
    int e = errno;
    screen_end();
    errno = e;
    perror(path);
    leave(status);
}

void leave_with(const char *text, int status)
{
    screen_end();
    fputs(text, stderr);
    leave(status);
}

void fatal_exit(const char *msg, const char *who)
{
    screen_end();
    if (who)
        printf("%s %s\n", msg, who);
    else
        printf("%s\n", msg);
    leave(1);
}
