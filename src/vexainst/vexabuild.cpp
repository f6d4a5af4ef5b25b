// Driver package build and installation: merges the families that share
// the vexa driver, writes the package to the private build directory,
// installs it with the kernel tools, and offers the kernel rebuild.
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "config/families.h"
#include "config/vexa.h"
#include "support/builddir.h"
#include "support/common.h"
#include "support/kept_package.h"
#include "support/logs.h"
#include "support/nscr/header.h"
#include "support/shell.h"
#include "support/sysinfo.h"
#include "support/terminal.h"
#include "support/tunables.h"
#include "support/ui/progress.h"
#include "support/ui/prompt.h"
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

// Appends one family's configuration file to the tree; ends the program
// when it cannot be opened (1) or does not parse (2).
void merge_family(const char *path)
{
    std::string messages;
    switch (merge_config_file(path, messages)) {
    case MergeResult::Ok:
        return;
    case MergeResult::CannotOpen:
        leave_perror(path, 1);
    case MergeResult::ParseError:
        leave_with(messages.c_str(), 2);
    }
}

bool is_directory(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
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
        sh("mv /usr/sadm/sysadm/menu/ports/port_quick/Form.add "
           "/usr/sadm/sysadm/menu/ports/port_quick/Form.add.nurv");
    FILE *in = fopen(FORM_SAVED, "r");
    if (!in)
        return;
    write_atomic(FORM_ADD, [in](FILE *out) {
        rewrite_form_add(in, out);
        return !ferror(in);
    });
    fclose(in);
}

// Runs idinstall -a vexa under the log protocol; false when it failed (the
// log has been offered for review).
bool install_vexa_package()
{
    switch (sh_logged("cd /tmp;/etc/conf/bin/idinstall -a vexa >/tmp/instlog 2>&1;echo $? >/tmp/nurvlog")) {
    case ToolResult::Ok:
        return true;
    case ToolResult::NotRun:
        log_text("\tCannot create instlog and nurvlog; idinstall -a vexa not run.\n");
        return false;
    default:
        log_text("\tidinstall -a vexa failed; the driver installed before is kept.\n");
        return false;
    }
}

// Every check that can stop the run, made before the first change to the
// system: the sizing file the space file needs and the tunable files.
void check_before_acting()
{
    const Sizing sizing = read_sizing();
    if (!sizing.ok)
        leave(1);  // the file belongs to the driver package: a silent end
    // A tree the driver's tables cannot hold stops here, nodes still in place.
    if (std::optional<std::string> why = space_tables(sizing, nullptr))
        leave_with(why->c_str(), 1);
    check_tunables_layout(false);
}

}  // namespace

void read_family_file(const char *path) { merge_family(path); }

int Install()
{
    // 1. The dialogue's configuration, before the other families join it.
    // Only a whole file may later replace the live one.
    if (run.cfg_vexa) {
        run.config_saved =
            write_atomic("/etc/nurv/vexa/vexaconf.bak", [](FILE *f) { return write_config(f, "", "") >= 0; });
        if (!run.config_saved)
            run.config_error = std::string("/etc/nurv/vexa/vexaconf.bak: ") + strerror(errno);
    }

    // 2. Every other installed family shares the driver.
    for (const Family &f : families()) {
        if (access(f.marker, F_OK) == 0 && !run.configures(f)) {
            run.include(f);
            merge_family(f.conf);
        }
    }

    // 3. The driver takes at most 7 boards of all families together.
    run.board_count = count_boards();
    if (run.board_count >= 8) {
        help_page("/etc/nurv/text/info/vex2big");
        leave(1);
    }

    // 4.
    const int total = count_ports();
    check_before_acting();

    // 5.
    ProgressWindow win("Error return from newwin.", "vexa_install");
    win.quiet = run.removal_words;
    win.frame(run.removal_words ? " REMOVE DRIVER " : " Driver Install ");
    win.show(run.removal_words ? "Updating system files..." : "Configuring device driver...");

    // 6.
    vexalog = fopen(VEXALOG, "w");
    log_text("BEGIN:\tvexa installation.\n\n");
    const std::string cp_driver = in_build_dir("cp /etc/nurv/vexa/Driver.o /tmp/Driver.o");
    log_text(("\t" + cp_driver + "\n").c_str());

    // 7.
    sh(cp_driver.c_str());
    sh("rm -f /dev/term/a[0-9][0-9a-f][sm]");
    sh("rm -f /dev/pra[0-9][0-9a-f][sm]");

    // 8.
    win.line("Creating Space.c file...");
    log_text("\tCreating Space.c file...\n");
    const bool mp = release_is_mp();
    const bool ncrm = access("/stand/unix.ncrm", F_OK) == 0;
    tmp_write(build_path("Space.c").c_str(), [ncrm, mp](FILE *f) { Generate(f, ncrm, mp); });

    // 9.
    tmp_write(build_path("Node").c_str(), [](FILE *f) { write_node_list(f); });
    sh(in_build_dir("mv /tmp/Node /tmp/vexa.nodes").c_str());

    // 10.
    win.line("Creating Rc file...");
    log_text("\tCreating Rc file...\n\n");
    MdeviceForm form = find_mdevice_form();
    tmp_write(build_path("Rc").c_str(), [form](FILE *f) { write_rc(f, form); });
    if (form == MdeviceForm::None) {
        win.line("WARNING: This system does not have a mdevice file");
        win.line("and mdevice directory...");
    }
    log_text("\tFinished Rc file...\n\n");
    sh(in_build_dir("mv /tmp/Rc /tmp/vexa.rc").c_str());

    // 11. Given back if the driver cannot be installed.
    KeptFiles tunables("tunables", tunable_files(VEXA_TUNABLE_STATE));
    raise_tunables(2 * total, VEXA_TUNABLE_STATE);

    // 12.
    win.line("Creating Master and System files...");
    log_text("\tCreating Master and System files...\n");
    bool depend = access("/etc/conf/pack.d/nscr/Driver.o", F_OK) == 0 || nscr_install_chosen;
    tmp_write(build_path("Master").c_str(), [&](FILE *f) { write_master(f, mp, depend, total); });
    tmp_write(build_path("System").c_str(), [mp](FILE *f) { write_system(f, mp); });

    // 13. The boot script and its node list go with the new driver only;
    // a driver that cannot be installed leaves the old one in place.
    KeptPackage kept("vexa");
    sh(in_build_dir("cd /tmp;/etc/conf/bin/idinstall -d vexa").c_str());
    const bool installed = install_vexa_package();
    if (installed) {
        copy_atomic(build_path("vexa.rc").c_str(), "/etc/rc2.d/S22vexa");
        copy_atomic(build_path("vexa.nodes").c_str(), "/etc/.vexa.nodes");
    } else {
        kept.restore();
        tunables.restore();
        // The nodes removed in step 7 belong to the driver that stays: its
        // own boot script makes them again, as at the next boot.
        if (access("/etc/rc2.d/S22vexa", F_OK) == 0)
            sh("cd / && sh /etc/rc2.d/S22vexa");
        run.install_failed = true;
    }

    // 14.
    InstallStub();

    // 15.
    write_atomic("/etc/rc0.d/K20vexa", [](FILE *f) {
        write_k20(f);
        return true;
    });
    sh("chmod 755 /etc/rc0.d/K20vexa");

    // 16.
    update_port_form();

    // 17.
    write_nscr_header();

    // 18.
    if (!run.removal_words)
        win.row++;
    if (win.row >= 12) {
        werase(win.win());
        win.frame(" Driver Installation ");
        win.row = 1;
    }

    // 19.
    const bool rebuild = win.ask_rebuild(installed);
    win.close();
    if (rebuild) {
        relink_kernel();
    } else {
        write_relink_log(false);
    }
    return 1;
}
