// Terminal modes, signals and the one exit path.
#include "support/terminal.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <string>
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
    signal(sig, SIG_DFL);
    raise(sig);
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
    // newterm instead of initscr: an unknown type gets our message, not curses' exit.
    if (!newterm(term, stdout, stdin)) {
        std::string msg = std::string("Unknown terminal type \"") + term + "\".";
        early_exit(msg.c_str());
    }
    screen_active = true;
    signal(SIGTERM, restore_and_leave);
    signal(SIGHUP, restore_and_leave);
    if (LINES < 24 || COLS < 80) {
        int l = LINES, c = COLS;
        screen_end();
        char msg[80];
        snprintf(msg, sizeof msg, "Terminal too small (%dx%d): 24 lines and 80 columns needed.", l, c);
        early_exit(msg);
    }
    nonl();

    struct termios t;
    if (tcgetattr(0, &t) == 0) {
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        t.c_lflag &= ~(ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL);
        if (tcsetattr(0, TCSANOW, &t) != 0)
            screen_end();
    } else {
        screen_end();
    }

    noecho();
    cbreak();
    clear();
    signal(SIGINT, SIG_IGN);
    keypad(stdscr, TRUE);
    // A slow serial line delivers an escape sequence within a few ms.
    set_escdelay(100);
    start_color();
    status_row = (LINES >= 24) ? LINES - 1 : 24;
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
