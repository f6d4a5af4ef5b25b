// A small curses program for the harness self-tests: draws attributes,
// colours and a line-drawing box, rings the bell, and reports each key.
//   screen_probe [--exit N] [--write PATH]... [--stderr TEXT]
// Keys: 'q' quits, 'b' rings the bell, Control-F reads one more key.
#include <curses.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    int status = 0;
    std::vector<std::string> writes;
    std::string errtext = "probe: stderr line";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--exit"))
            status = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--write"))
            writes.push_back(argv[i + 1]);
        else if (!strcmp(argv[i], "--stderr"))
            errtext = argv[i + 1];
    }
    for (auto &path : writes) {
        FILE *f = fopen(path.c_str(), "w");
        if (!f) {
            perror(path.c_str());
            return 2;
        }
        fprintf(f, "probe wrote %s\n", path.c_str());
        fclose(f);
    }

    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    start_color();
    init_pair(1, COLOR_RED, COLOR_BLUE);
    init_pair(2, COLOR_CYAN, COLOR_BLACK);

    attrset(A_BOLD | COLOR_PAIR(1));
    mvaddstr(0, 0, "PROBE");
    attrset(A_REVERSE | COLOR_PAIR(2));
    mvaddstr(1, 0, "REVERSE");
    attrset(A_BLINK);
    mvaddstr(2, 0, "BLINK");
    attrset(A_UNDERLINE);
    mvaddstr(3, 0, "UNDER");
    attrset(A_NORMAL);
    mvaddstr(4, 0, "PLAIN");
    mvprintw(9, 0, "SIZE %dx%d", LINES, COLS);
    const char *opts = getenv("TERMOPTS");
    const char *leak = getenv("HARNESS_LEAK");
    mvprintw(12, 0, "ENV %s %s %s", getenv("TERM") ? getenv("TERM") : "-", opts ? opts : "-", leak ? leak : "-");
    mvprintw(13, 0, "UID %d", int(getuid()));

    WINDOW *w = newwin(4, 10, 5, 0);
    box(w, 0, 0);
    mvwaddstr(w, 1, 1, "BOX");
    refresh();
    wrefresh(w);
    beep();
    mvaddstr(11, 0, "READY");
    refresh();

    int count = 0;
    for (;;) {
        int c = getch();
        if (c == ERR)
            continue;
        count++;
        if (c == 6) {
            int d = getch();
            mvprintw(10, 0, "CTRLF %d", d);
        } else {
            mvprintw(10, 0, "KEY %d %s", c, keyname(c));
        }
        clrtoeol();
        mvprintw(11, 0, "N %d", count);
        clrtoeol();
        refresh();
        if (c == 'b')
            beep();
        if (c == 'q')
            break;
    }
    endwin();
    fprintf(stderr, "%s\n", errtext.c_str());
    return status;
}

#if defined(__SANITIZE_ADDRESS__)
// curses keeps its screen until exit; leak reports would spoil the probe's status.
extern "C" const char *__asan_default_options() { return "detect_leaks=0"; }
#endif
