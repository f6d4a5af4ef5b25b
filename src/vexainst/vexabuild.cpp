// Driver package build and installation: merges the families that share
// the vexa driver, writes the package to /tmp, installs it with the kernel
// tools, and offers the kernel rebuild.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "config/vexa.h"
#include "support/sysinfo.h"
#include "support/shell.h"
#include "support/common.h"
#include "support/logs.h"
#include "support/nscr.h"
#include "support/tunables.h"
#include "vexainst/runstate.h"
#include "vexainst/vexabuild.h"
#include "vexainst/vexainst.h"

namespace {

constexpr const char *VEXALOG = "/etc/nurv/vexa/vexalog";
constexpr const char *FORM_DIR = "/usr/sadm/sysadm/menu/ports/port_quick";
constexpr const char *FORM_ADD = "/usr/sadm/sysadm/menu/ports/port_quick/Form.add";
constexpr const char *FORM_SAVED = "/usr/sadm/sysadm/menu/ports/port_quick/Form.add.nurv";

// The installation log stays open until the program ends.
FILE *vexalog = nullptr;

void log_text(const char *text)
{
    if (vexalog) {
        fputs(text, vexalog);
        fflush(vexalog);
    }
}

std::string parse_messages;
void keep_parse_message(int line, const char *msg)
{
    char buf[600];
    snprintf(buf, sizeof buf, "parse, line %d: %s\n", line, msg);
    parse_messages += buf;
}

// Appends one family's configuration file to the tree; ends the program
// when it cannot be opened (1) or does not parse (2).
void merge_family(const char *path)
{
    FILE *fp = fopen(path, "r");
    if (!fp) {
        int e = errno;
        screen_end();
        errno = e;
        perror(path);
        exit(1);
    }
    parse_messages.clear();
    ParseErrorSink old = set_parse_error_sink(keep_parse_message);
    int r = read_config(fp);
    set_parse_error_sink(old);
    fclose(fp);
    if (r == -1) {
        screen_end();
        fputs(parse_messages.c_str(), stderr);
        exit(2);
    }
}

bool is_directory(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The target of a mv inside /tmp: whatever stands there goes first, and a
// directory planted there stops the move (it would swallow our file).
bool clear_tmp_target(const char *path)
{
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        perror(path);
        if (screen_active)
            clearok(curscr, TRUE);
        return false;
    }
    unlink(path);
    return true;
}

struct InstallWindow {
    WINDOW *w = nullptr;
    PANEL *p = nullptr;
    int line = 1;

    void title(const char *text)
    {
        wattrset(w, color_attr(A_BOLD, COLOR_WHITE, COLOR_RED));
        mvwprintw(w, 0, centre_column(w, static_cast<int>(strlen(text))), "%s", text);
        wattrset(w, A_NORMAL);
    }
    void frame(const char *text)
    {
        fill_window(w, ' ' | color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK));
        draw_frame(w);
        title(text);
    }
    // Later progress lines; the removal wording shows only the first.
    void progress(const char *text)
    {
        if (run.removal_words)
            return;
        show_line(w, line++, text);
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

void write_file(const char *path, bool in_tmp, void (*writer)(FILE *))
{
    if (FILE *f = open_build_file(path, in_tmp)) {
        writer(f);
        fclose(f);
    }
}

void write_k20_file(FILE *f)
{
    write_k20(f);
}

// The port quick-setup form accepts only its own port names; its validation
// is switched off so that the driver's /dev/term names are taken.
void update_port_form()
{
    if (!is_directory(FORM_DIR) || access(FORM_ADD, F_OK) != 0)
        return;
    // The saved form is the system's own: a later run must not replace it
    // with the one this program already rewrote.
    if (access(FORM_SAVED, F_OK) != 0)
        run_command("mv /usr/sadm/sysadm/menu/ports/port_quick/Form.add "
                    "/usr/sadm/sysadm/menu/ports/port_quick/Form.add.nurv");
    FILE *in = fopen(FORM_SAVED, "r");
    if (!in)
        return;
    FILE *out = fopen(FORM_ADD, "w");
    if (out) {
        rewrite_form_add(in, out);
        fclose(out);
    } else {
        perror(FORM_ADD);
        if (screen_active)
            clearok(curscr, TRUE);
    }
    fclose(in);
}

// Runs idinstall -a vexa under the log protocol; false when it failed (the
// log has been offered for review).
bool install_vexa_package()
{
    if (!prepare_log_files()) {
        log_text("\tCannot create /tmp/instlog and /tmp/nurvlog; idinstall -a vexa not run.\n");
        return false;
    }
    run_command("cd /tmp;/etc/conf/bin/idinstall -a vexa >/tmp/instlog 2>&1;echo $? >/tmp/nurvlog");
    switch (check_log()) {
    case 0:
        return true;
    case 1:
        view_log();
        break;
    default:
        break;
    }
    log_text("\tidinstall -a vexa failed; its messages are in /tmp/instlog.\n");
    return false;
}

} // namespace

bool release_is_mp()
{
    std::string release;
    return sh_first_line("uname -r", release) && release == "4.2MP";
}

int run_command(const char *cmd)
{
    fflush(stdout);
    fflush(stderr);
    if (!screen_active)
        return system(cmd);
    // The tools' messages would land on the curses screen.
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    int out = dup(1), err = dup(2);
    if (null < 0 || out < 0 || err < 0) {
        if (null >= 0)
            close(null);
        if (out >= 0)
            close(out);
        if (err >= 0)
            close(err);
        return system(cmd);
    }
    dup2(null, 1);
    dup2(null, 2);
    close(null);
    int r = system(cmd);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    return r;
}

FILE *open_build_file(const char *path, bool in_tmp)
{
    FILE *f = in_tmp ? tmp_create(path) : fopen(path, "w");
    if (!f) {
        perror(path);
        if (screen_active)
            clearok(curscr, TRUE);
    }
    return f;
}

bool fresh_tmp_file(const char *path)
{
    if (tmp_prepare(path))
        return true;
    perror(path);
    if (screen_active)
        clearok(curscr, TRUE);
    return false;
}

void read_family_file(const char *path)
{
    merge_family(path);
}

int Install()
{
    // 1. The dialogue's configuration, before the other families join it.
    if (run.cfg_vexa) {
        if (FILE *f = fopen("/etc/nurv/vexa/vexaconf.bak", "w")) {
            write_config(f, "", "");
            fclose(f);
        }
    }

    // 2. Every other installed family shares the driver.
    struct Family {
        const char *marker, *conf;
        bool RunState::*cfg, RunState::*inc;
    };
    const Family families[] = {
        {"/etc/nurv/vexa/VEXA", "/etc/nurv/vexa/vexaconf", &RunState::cfg_vexa, &RunState::inc_vexa},
        {"/etc/nurv/vexa/CORV", "/etc/nurv/vexa/corvconf", &RunState::cfg_corv, &RunState::inc_corv},
        {"/etc/nurv/vexa/WAVX", "/etc/nurv/vexa/wavxconf", &RunState::cfg_wavx, &RunState::inc_wavx},
        {"/etc/nurv/vexa/PCZK", "/etc/nurv/vexa/pczkconf", &RunState::cfg_pczk, &RunState::inc_pczk},
    };
    for (const Family &f : families) {
        if (access(f.marker, F_OK) == 0 && !(run.*f.cfg)) {
            run.*f.inc = true;
            merge_family(f.conf);
        }
    }

    // 3. The driver takes at most 7 boards of all families together.
    run.board_count = count_boards();
    if (run.board_count >= 8) {
        help_page("/etc/nurv/text/info/vex2big");
        clear();
        refresh();
        screen_end();
        exit(1);
    }

    // 4.
    const int total = count_ports();

    // 5.
    InstallWindow win;
    win.w = newwin(LINES - 6, COLS - 14, 5, 7);
    win.p = win.w ? new_panel(win.w) : nullptr;
    if (!win.p)
        fatal_exit("Error return from newwin.", "vexa_install");
    keypad(win.w, TRUE);
    win.frame(run.removal_words ? " REMOVE DRIVER " : " Driver Install ");
    show_line(win.w, win.line++, run.removal_words ? "Updating system files..." : "Configuring device driver...");

    // 6.
    vexalog = fopen(VEXALOG, "w");
    log_text("BEGIN:\tvexa installation.\n\n");
    log_text("\tcp /etc/nurv/vexa/Driver.o /tmp/Driver.o\n");

    // 7.
    if (fresh_tmp_file("/tmp/Driver.o"))
        run_command("cp /etc/nurv/vexa/Driver.o /tmp/Driver.o");
    run_command("rm -f /dev/term/a[0-9][0-9a-f][sm]");
    run_command("rm -f /dev/pra[0-9][0-9a-f][sm]");

    // 8.
    win.progress("Creating Space.c file...");
    log_text("\tCreating Space.c file...\n");
    const bool mp = release_is_mp();
    const bool ncrm = access("/stand/unix.ncrm", F_OK) == 0;
    {
        // Without the file the sizing is still read: a missing sizing file
        // ends the run here.
        FILE *f = open_build_file("/tmp/Space.c", true);
        FILE *sink = f ? f : fopen("/dev/null", "w");
        if (sink) {
            Generate(sink, ncrm, mp);
            fclose(sink);
        }
    }

    // 9.
    if (FILE *f = open_build_file("/tmp/Node", true)) {
        write_node_list(f);
        fclose(f);
    }
    if (clear_tmp_target("/tmp/vexa.nodes"))
        run_command("mv /tmp/Node /tmp/vexa.nodes");

    // 10.
    win.progress("Creating Rc file...");
    log_text("\tCreating Rc file...\n\n");
    MdeviceForm form = find_mdevice_form();
    if (FILE *f = open_build_file("/tmp/Rc", true)) {
        write_rc(f, form);
        fclose(f);
    }
    if (form == MdeviceForm::None) {
        win.progress("WARNING: This system does not have a mdevice file");
        win.progress("and mdevice directory...");
    }
    log_text("\tFinished Rc file...\n\n");
    if (clear_tmp_target("/tmp/vexa.rc"))
        run_command("mv /tmp/Rc /tmp/vexa.rc");

    // 11. idtune's messages are kept off the screen like the other tools'.
    {
        fflush(stdout);
        fflush(stderr);
        int null = screen_active ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
        int out = null >= 0 ? dup(1) : -1;
        if (out >= 0) {
            dup2(null, 1);
            close(null);
        } else if (null >= 0) {
            close(null);
        }
        raise_tunables(2 * total, VEXA_TUNABLE_STATE);
        if (out >= 0) {
            fflush(stdout);
            dup2(out, 1);
            close(out);
        }
    }

    // 12.
    win.progress("Creating Master and System files...");
    log_text("\tCreating Master and System files...\n");
    bool depend = access("/etc/conf/pack.d/nscr/Driver.o", F_OK) == 0 || nscr_install_chosen;
    if (FILE *f = open_build_file("/tmp/Master", true)) {
        write_master(f, mp, depend, total);
        fclose(f);
    }
    if (FILE *f = open_build_file("/tmp/System", true)) {
        write_system(f, mp);
        fclose(f);
    }

    // 13.
    run_command("cd /tmp;/etc/conf/bin/idinstall -d vexa");
    const bool installed = install_vexa_package();
    run_command("mv /tmp/vexa.rc /etc/rc2.d/S22vexa");
    run_command("cp /tmp/vexa.nodes /etc/.vexa.nodes");

    // 14.
    InstallStub();

    // 15.
    write_file("/etc/rc0.d/K20vexa", false, write_k20_file);
    run_command("chmod 755 /etc/rc0.d/K20vexa");

    // 16.
    update_port_form();

    // 17.
    write_nscr_header();

    // 18.
    if (!run.removal_words)
        win.line++;
    if (win.line >= 12) {
        werase(win.w);
        win.frame(" Driver Installation ");
        win.line = 1;
    }

    // 19.
    bool rebuild = false;
    if (!installed) {
        // A kernel built now would lack the driver.
        show_line(win.w, win.line, "The driver could not be installed; the kernel is not rebuilt.");
        mvwprintw(win.w, win.line + 1, 2, "Please press any key to continue: ");
        update_panels();
        doupdate();
        wgetch(win.w);
    } else {
        for (;;) {
            wattrset(win.w, color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK));
            mvwprintw(win.w, win.line, 2, "Do you want to rebuild the kernel now (y/n)? ");
            update_panels();
            doupdate();
            int k = wgetch(win.w);
            if (k == 'y' || k == 'Y') {
                rebuild = true;
                break;
            }
            if (k == 'n' || k == 'N')
                break;
            beep();
        }
    }
    win.close();
    if (rebuild) {
        relink_kernel();
    } else if (fresh_tmp_file(RELINK_LOG)) {
        run_command("echo \"1\" >/tmp/relink_log");
    }
    return 1;
}
