// Calls one support routine from the command line, so that screen and
// emulated-root tests can reach it:
//   support_demo check_log | view_log | review_log | relink_kernel
//   support_demo raise_tunables COUNT STATEFILE | lower_tunables STATEFILE
//   support_demo read_tunable FILE NAME FIELD | set_tunable_max FILE NAME VALUE
//   support_demo write_nscr_header | set_nscreen DRIVER N
// Screen routines print their result after the screen is ended.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/attribs.h"
#include "support/common.h"
#include "support/logs.h"
#include "support/nscr/header.h"
#include "support/tunables.h"

namespace {
int usage()
{
    fprintf(stderr,
        "usage: support_demo check_log|view_log|review_log|relink_kernel|raise_tunables COUNT STATE|"
        "lower_tunables STATE|read_tunable FILE NAME FIELD|set_tunable_max FILE NAME VALUE|"
        "write_nscr_header|set_nscreen DRIVER N\n");
    return 2;
}

void start_screen()
{
    screen_init();
    background_window = newwin(0, 0, 0, 0);
    background_panel = new_panel(background_window);
    mvwprintw(background_window, 1, 2, "support_demo");
    update_panels();
    doupdate();
}
}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const char *cmd = argv[1];
    if (!strcmp(cmd, "check_log")) {
        start_screen();
        int r = check_log("/tmp");
        screen_end();
        printf("check_log %d\n", r);
    } else if (!strcmp(cmd, "view_log")) {
        start_screen();
        int r = view_log("/tmp");
        screen_end();
        printf("view_log %d\n", r);
    } else if (!strcmp(cmd, "review_log")) {
        start_screen();
        int r = check_log("/tmp");
        int v = r == 1 ? view_log("/tmp") : 0;
        screen_end();
        printf("check_log %d view_log %d\n", r, v);
    } else if (!strcmp(cmd, "relink_kernel")) {
        start_screen();
        relink_kernel();
        screen_end();
        printf("relink_kernel done\n");
    } else if (!strcmp(cmd, "raise_tunables") && argc == 4) {
        raise_tunables(atoi(argv[2]), argv[3]);
    } else if (!strcmp(cmd, "lower_tunables") && argc == 3) {
        lower_tunables(argv[2]);
    } else if (!strcmp(cmd, "read_tunable") && argc == 5) {
        printf("%ld\n", read_tunable(argv[2], argv[3], atoi(argv[4])));
    } else if (!strcmp(cmd, "set_tunable_max") && argc == 5) {
        return set_tunable_max(argv[2], argv[3], strtol(argv[4], nullptr, 0)) ? 0 : 1;
    } else if (!strcmp(cmd, "write_nscr_header")) {
        write_nscr_header();
    } else if (!strcmp(cmd, "set_nscreen") && argc == 4) {
        set_nscreen(argv[2], atoi(argv[3]));
    } else {
        return usage();
    }
    return 0;
}
