// vexarmv: takes one family of the vexa driver out of the system.
#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "config/families.h"
#include "config/vexa.h"
#include "support/terminal.h"
#include "vexarmv/removal.h"
#include "vexarmv/rmvwindow.h"

namespace {
// The orders the Part gives: files are read, and the window title chosen.
constexpr const char *READ_ORDER[] = {"wavx", "corv", "vexa", "pczk"};
constexpr const char *TITLE_ORDER[] = {"vexa", "pczk", "corv", "wavx"};

Removal removal;

bool selected(const Family *f)
{
    for (const Family *s : removal.selected)
        if (s == f)
            return true;
    return false;
}

void read_options(int argc, char **argv)
{
    opterr = 0;  // unknown letters are ignored
    int c;
    while ((c = getopt(argc, argv, "aers")) != -1) {
        const Family *f = family_by_option(static_cast<char>(c));
        if (!f)
            continue;
        removal.named = f;
        if (!selected(f))
            removal.selected.push_back(f);
    }
}

// The families whose markers stay decide whether the driver goes for good.
void note_markers()
{
    removal.last_family = true;
    for (const Family &f : families()) {
        bool marked = access(f.marker, F_OK) == 0;
        removal.marked_at_start.push_back(marked);
        if (marked && !selected(&f))
            removal.last_family = false;
    }
}

void read_family_file(const char *path)
{
    struct stat st;
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        leave_perror(path);
    }
    std::string messages;
    switch (merge_config_file(path, messages)) {
    case MergeResult::CannotOpen:
        leave_perror(path);
    case MergeResult::ParseError:
        leave_with(messages.c_str(), 2);
    case MergeResult::Ok:
        break;
    }
}

const char *window_title()
{
    for (const char *key : TITLE_ORDER)
        if (selected(family_by_key(key)))
            return family_by_key(key)->removal_window;
    return "";
}
}  // namespace

int main(int argc, char **argv)
{
    set_program_name(argv[0]);
    read_options(argc, argv);
    note_markers();
    if (getuid() != 0)
        fatal_exit("You must be the super-user to execute this program!", program_name());
    if (!removal.named)
        leave_with("usage: vexarmv -a | -e | -r | -s\n", 1);

    screen_init();
    open_removal_screen(removal.named->removal_title);
    RemovalWindow win;
    win.open(window_title());

    struct stat st;
    if (stat("/etc/conf/pack.d/vexa", &st) != 0) {
        win.say("VEXA device driver has not being configured in your system.");
        win.skip();
        win.wait_key("Please press any key to abort: ");
        leave(1);
    }
    // Read once it is known that there is something to remove: a system
    // without the driver has no configuration file to complain about.
    for (const char *key : READ_ORDER)
        if (const Family *f = family_by_key(key); selected(f))
            read_family_file(f->conf);

    char question[120];
    snprintf(question, sizeof question, "Do you really want to remove all Nurv %s boards (y/n)? ",
        removal.named->display_name);
    if (!win.ask(question))
        leave(1);
    remove_families(removal, win);
}
