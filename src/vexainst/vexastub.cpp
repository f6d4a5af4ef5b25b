// The two small packages that travel with the vexa driver: the download
// stub vex1 (through which the boot-time loader reaches the adapters) and
// the screen multiplexer nscr.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <string>

#include "config/vexa.h"
#include "support/sysinfo.h"
#include "support/shell.h"
#include "support/common.h"
#include "support/logs.h"
#include "support/nscr.h"
#include "vexainst/runstate.h"
#include "vexainst/vexabuild.h"

bool nscr_install_chosen = false;
int nscr_device_count = 32;
int nscr_psdevsz = 0;

// ----------------------------------------------------------- download stub

bool any_dim_module()
{
    for (const NODE *n = first_node(); n; n = n->next)
        if (n->type == BOARD_NODE && n->b.dimmod && strcmp(n->b.dimmod, "Yes") == 0)
            return true;
    return false;
}

void write_stub_rc(FILE *fp, bool firmware)
{
    fprintf(fp, "# Startup nurv download program\n");
    fprintf(fp, "chown root /dev/vexadl\n");
    fprintf(fp, "chmod 600 /dev/vexadl\n");
    if (firmware)
        fprintf(fp, "/etc/vexadl /dev/vexadl /etc/nurv/ncr/kzcon.bin /etc/nurv/ncr/kzfep.bin "
                    "/etc/nurv/ncr/kzbios.bin &\n");
    else
        fprintf(fp, "/etc/vexadl /dev/vexadl &\n");
    fprintf(fp, "echo \"Nurv VEXA software download started.\"");
}

void write_stub_master(FILE *fp)
{
    fprintf(fp, "vex1\tocrwi\tifcH\t\tvex1\t0\t0\t1\t16\t-1\n");
}

void write_stub_system(FILE *fp)
{
    fprintf(fp, "vex1\tY\t1\t0\t0\t0\t0\t0\t0\t0\n");
}


void InstallStub()
{
    run_command("cp /etc/nurv/vexa/vexadl /etc/vexadl");
    if (FILE *f = open_build_file("/etc/rc2.d/S21vex1", false)) {
        write_stub_rc(f, any_dim_module());
        fclose(f);
    }
    run_command("chmod 755 /etc/rc2.d/S21vex1");
    if (FILE *f = open_build_file("/tmp/Master", true)) {
        write_stub_master(f);
        fclose(f);
    }
    if (FILE *f = open_build_file("/tmp/System", true)) {
        write_stub_system(f);
        fclose(f);
    }
    if (fresh_tmp_file("/tmp/Driver.o"))
        run_command("cp /etc/nurv/vexa/stubDriver.o /tmp/Driver.o");
    run_command("cd /tmp;/etc/conf/bin/idinstall -d vex1");
    if (fresh_tmp_file("/tmp/Node"))
        run_command("echo \"vex1 vexadl c 0\" > /tmp/Node");
    // A space file left behind by a failed driver installation is not the
    // stub's.
    unlink("/tmp/Space.c");
    run_command("cd /tmp;/etc/conf/bin/idinstall -a vex1");
}

// ------------------------------------------------------- screen multiplexer

int read_nscr_siz_stream(FILE *fp)
{
    char buf[100];
    int value = 0;
    while (fgets(buf, sizeof buf, fp)) {
        size_t l = strlen(buf);
        if (l && buf[l - 1] == '\n')
            buf[l - 1] = '\0';
        if (strncmp(buf, "PSDEVSZ", 7) != 0)
            continue;
        const char *p = buf;
        while (*p && (*p < '0' || *p > '9'))
            p++;
        if (*p)
            value = static_cast<int>(strtol(p, nullptr, 0));
    }
    return value;
}

int read_nscr_sizes(const char *path)
{
    FILE *fp = fopen(path, "r");
    if (!fp) {
        if (screen_active)
            screen_end();
        exit(1);
    }
    nscr_psdevsz = read_nscr_siz_stream(fp);
    fclose(fp);
    return nscr_psdevsz;
}

void write_nscr_space(FILE *fp, int psdevsz, int devices)
{
    fprintf(fp, "/*\n * Reserve space for nscreen data structures.\n */\n");
    fprintf(fp, "unsigned\tint\tnscr_pd[%d] = {0};\n", (psdevsz * devices + 3) / 4);
    fprintf(fp, "unsigned\tint\tnscr_ndev = %d;\n", devices);
}

void write_nscr_master(FILE *fp, bool release_mp, int devices)
{
    if (release_mp) {
        fprintf(fp, "$version 2\n$interface ddi 6mp\n$entry init\n");
        fprintf(fp, "nscr\tnscr\tcS\t0\t0\t0\n");
    } else {
        fprintf(fp, "nscr\tI\ticfS\tnscr\t0\t0\t1\t%d\t-1\n", devices);
    }
}

void write_nscr_system(FILE *fp, bool release_mp, int devices)
{
    if (release_mp) {
        fprintf(fp, "$version 2\n");
        fprintf(fp, "nscr\tY\t%d\t0\t0\t0\t0\t0\t0\t0\t-1\n", devices);
    } else {
        fprintf(fp, "nscr\tY\t%d\t0\t0\t0\t0\t0\t0\t0\n", devices);
    }
}

void write_nscr_node(FILE *fp, int devices)
{
    for (int i = 0; i < devices; i++)
        fprintf(fp, "nscr\tnscr/%d\tc\t%d\n", i, i);
}

namespace {

struct NscrWindow {
    WINDOW *w = nullptr;
    PANEL *p = nullptr;
    int line = 1;
    void show(const char *text)
    {
        show_line(w, line++, text);
    }
    void progress(const char *text)
    {
        if (!run.removal_words)
            show(text);
    }
    void close()
    {
        hide_panel(p);
        update_panels();
        doupdate();
        del_panel(p);
        delwin(w);
    }
};

// A message wider than the window's inside (the first one below on an
// 80-column screen) is broken at a blank instead of running over the frame.
// Returns the rows used.
int show_fitting(WINDOW *w, int row, const char *text)
{
    const size_t room = static_cast<size_t>(getmaxx(w) - 3);  // column 2 up to the frame
    std::string rest = text;
    int used = 0;
    while (rest.size() > room) {
        size_t cut = rest.rfind(' ', room);
        if (cut == std::string::npos || cut == 0)
            cut = room;
        show_line(w, row + used++, rest.substr(0, cut).c_str());
        rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
    }
    show_line(w, row + used++, rest.c_str());
    return used;
}

void log_text(FILE *log, const char *text)
{
    if (log) {
        fputs(text, log);
        fflush(log);
    }
}

} // namespace

int InstallNscr()
{
    const int devices = nscr_device_count;
    NscrWindow win;
    win.w = newwin(LINES - 6, COLS - 14, 5, 7);
    win.p = win.w ? new_panel(win.w) : nullptr;
    if (!win.p)
        fatal_exit("Error return from newwin.", "nscr_install");
    fill_window(win.w, ' ' | color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK));
    draw_frame(win.w);
    keypad(win.w, TRUE);
    win.progress("Configuring nscr device driver...");
    update_panels();
    doupdate();

    const bool mp = release_is_mp();

    std::string answer;
    sh_first_line("/etc/conf/bin/idcheck -p clone >/dev/null 2>&1;echo $?", answer);
    if (answer == "0") {
        int used = show_fitting(win.w, win.line, "The clone driver is necessary for the installation of this driver.");
        used += show_fitting(win.w, win.line + used, "The nscr device driver will not be added.");
        win.line += used + 1;
        // Let the message be read before the window goes.
        mvwprintw(win.w, win.line, 2, "Please press any key to continue: ");
        update_panels();
        doupdate();
        wgetch(win.w);
        win.close();
        return 0;
    }
    if (answer != (mp ? "15" : "31")) {
        int used = show_fitting(win.w, win.line, "The clone driver is not fully installed, the installation of");
        used += show_fitting(win.w, win.line + used, "the nscr driver will procede, but the driver will not be fully");
        used += show_fitting(win.w, win.line + used, "operational until the clone driver is enabled.");
        win.line += used;
    }

    FILE *log = fopen("/etc/nurv/nscr/nscrlog", "w");
    if (fresh_tmp_file("/tmp/Driver.o"))
        run_command("cp /etc/nurv/nscr/nscrDriver.o /tmp/Driver.o");
    log_text(log, "BEGIN:\tnscr installation\n");
    log_text(log, "Creating Space.c file...\n");

    win.progress("Creating Space.c file...");
    if (FILE *f = open_build_file("/tmp/Space.c", true)) {
        write_nscr_space(f, nscr_psdevsz, devices);
        fclose(f);
    }
    win.progress("Creating Master file...");
    log_text(log, "Creating Master file...\n");
    if (FILE *f = open_build_file("/tmp/Master", true)) {
        write_nscr_master(f, mp, devices);
        fclose(f);
    }
    log_text(log, "Creating System file...\n");
    win.progress("Creating System file...");
    if (FILE *f = open_build_file("/tmp/System", true)) {
        write_nscr_system(f, mp, devices);
        fclose(f);
    }
    log_text(log, "Creating Node file...\n");
    win.progress("Creating Node file...");
    if (FILE *f = open_build_file("/tmp/Node", true)) {
        write_nscr_node(f, devices);
        fclose(f);
    }
    log_text(log, "Installing nscr driver...");
    win.progress("Installing nscr driver...");
    run_command("cd /tmp;/etc/conf/bin/idinstall -d nscr");
    bool failed;
    if (prepare_log_files()) {
        run_command("cd /tmp;/etc/conf/bin/idinstall -a nscr >/tmp/instlog 2>&1;echo $? >/tmp/nurvlog");
        failed = false;
        switch (check_log()) {
        case 1:
            view_log();
            failed = true;
            break;
        case 2:
            failed = true;
            break;
        default:
            break;
        }
    } else {
        // The tool is not run when its log could be led elsewhere.
        log_text(log, "cannot create /tmp/instlog or /tmp/nurvlog\n");
        failed = true;
    }
    if (failed) {
        log_text(log, "failed.\n");
        if (log)
            fclose(log);
        win.close();
        return 1;
    }
    log_text(log, "finished.\n");
    char stamp[64] = "";
    time_t now = time(nullptr);
    if (struct tm *tm = localtime(&now))
        strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y", tm);
    char end[128];
    snprintf(end, sizeof end, "END:\tnscr installation %s\n", stamp);
    log_text(log, end);

    if (FILE *f = open_build_file("/etc/conf/node.d/nscrm0", false)) {
        fprintf(f, "clone\tnscrm0\tc\tnscr\n");
        fclose(f);
    }
    set_nscreen("vexa", 1);
    set_nscreen("pczk", 1);
    if (!run.removal_words) {
        show_line(win.w, win.line, "Nscr driver configuration completed.");
        mvwprintw(win.w, win.line + 2, 2, "Please press any key to continue: ");
        update_panels();
        doupdate();
        wgetch(win.w);
    }
    if (log)
        fclose(log);
    win.close();
    return 0;
}
