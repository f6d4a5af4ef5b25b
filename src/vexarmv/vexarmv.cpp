// vexarmv: takes one family of the vexa driver out of the system.
#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "config/families.h"
#include "config/vexa.h"
#include "support/runlock.h"
#include "support/terminal.h"
#include "vexarmv/removal.h"
#include "vexarmv/rmvwindow.h"

namespace {
// The order the Part gives for reading the files.
constexpr const char *READ_ORDER[] = {"wavx", "corv", "vexa", "pczk"};

Removal removal;

void read_options(int argc, char **argv)
{
    opterr = 0;  // unknown letters are ignored
    int c;
    while ((c = getopt(argc, argv, "aers")) != -1)
        select_option(removal.selected, static_cast<char>(c));
}

void note_markers()
{
    for (const Family &f : families())
        removal.marked_at_start.push_back(access(f.marker, F_OK) == 0);
    removal.last_family = is_last_family(removal.selected, removal.marked_at_start);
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

}  // namespace

int main(int argc, char **argv)
{
    set_program_name(argv[0]);
    read_options(argc, argv);
    note_markers();
    if (getuid() != 0)
        fatal_exit("You must be the super-user to execute this program!", program_name());
    if (!removal.selected.named)
        leave_with("usage: vexarmv -a | -e | -r | -s\n", 1);
    // Before anything is touched; install.vexa's vexainst shares it.
    if (const char *why = nullptr; !take_run_lock(why)) {
        fprintf(stderr, "%s: %s.\n", program_name(), why);
        leave(1);
    }

    screen_init();
    open_removal_screen(removal.selected.named->removal_title);
    RemovalWindow win;
    win.open(window_family(removal.selected)->removal_window);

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
        if (const Family *f = family_by_key(key); removal.selected.has(f))
            read_family_file(f->conf);

    char question[120];
    snprintf(question, sizeof question, "Do you really want to remove all Nurv %s boards (y/n)? ",
        removal.selected.named->display_name);
    if (!win.ask(question))
        leave(1);
    remove_families(removal, win);
}
