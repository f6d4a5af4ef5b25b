// Installation of the pczz and mczz drivers, the npa stub and, for every
// family, the multiplexer: the steps after an accepted dialogue.
#include "pmczzinst/pmczzbuild.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "pmczzinst/pmczz.h"
#include "pmczzinst/pmczzparse.h"
#include "pmczzinst/pmczzpkg.h"
#include "pmczzinst/pmczzspace.h"
#include "support/builddir.h"
#include "support/common.h"
#include "support/kept_package.h"
#include "support/logs.h"
#include "support/nscr/header.h"
#include "support/nscr/package.h"
#include "support/shell.h"
#include "support/sysinfo.h"
#include "support/terminal.h"
#include "support/tunables.h"
#include "support/ui/progress.h"
#include "support/ui/prompt.h"

namespace {

// A progress log, written as the steps go.
class Log {
public:
    // If fopen fails, f_ stays null and every text() call does nothing, so a log that cannot be
    // opened never stops an installation.
    explicit Log(const std::string &path) : f_(fopen(path.c_str(), "w")) { }
    ~Log() { close(); }
    Log(const Log &) = delete;
    Log &operator=(const Log &) = delete;
    void text(const std::string &t)
    {
        if (f_) {
            fputs(t.c_str(), f_);
            // Each write is flushed so that the log keeps the steps done before a later step ends
            // the program through leave().
            fflush(f_);
        }
    }
    // Nulling f_ lets close() run twice without harm: once explicitly, once more from the
    // destructor.
    void close()
    {
        if (f_)
            fclose(f_);
        f_ = nullptr;
    }

private:
    FILE *f_;
};

// There is no error return: a size file that cannot be read ends the program with status 1.
PmSizes sizes_or_leave(const std::string &path)
{
    std::optional<PmSizes> s = pm_read_size_file(path.c_str());
    if (!s)
        leave(1);
    return *s;
}

// Runs steps 1 to 10 in order and returns true only when idinstall -a reported Ok; every failure
// path restores the old package and tunables.
bool driver_install(PmDriver d, int boards, bool nscr_chosen)
{
    const PmDriverFacts &f = pm_driver_facts(d);
    const std::string n = f.name;
    const std::string title = f.title;

    // 1.
    ProgressWindow win(
        d == PmDriver::Mczz ? "Error return from newwin in MczzInstall." : "Error return from newwin in PczzInstall.",
        nullptr, 8);
    win.frame(nullptr);
    win.line(("Configuring " + title + " device driver...").c_str());
    update_panels();
    doupdate();
    // For Pczz the log path is "/etc/nurv/pczz/pczzlog".
    Log log(pm_driver_file(d, (n + "log").c_str()));
    log.text("BEGIN:\t" + title + " installation.\n\n");
    // Driver.o goes to /tmp because idinstall -a is later run after "cd /tmp".
    const std::string cp_driver = in_build_dir("cp " + pm_driver_file(d, "Driver.o") + " /tmp/Driver.o");
    log.text("\t" + cp_driver + "\n");
    sh(cp_driver.c_str());

    // 2.
    win.line("Creating Space.c file...");
    log.text("\tCreating Space.c file...\n");
    const bool mp = release_is_mp();
    // pm_space_tables returns a reason when the tables cannot be built for these boards and sizes,
    // and the program ends before Space.c is written.
    const PmSizes sizes = sizes_or_leave(pm_driver_file(d, (n + ".siz").c_str()));
    if (std::optional<std::string> why = pm_space_tables(d, boards, sizes, nullptr))
        leave_with(why->c_str(), 1);
    const bool ncrm = access("/stand/unix.ncrm", F_OK) == 0;
    tmp_write(build_path("Space.c").c_str(), [&](FILE *fp) { pm_write_space(fp, d, boards, sizes, ncrm, mp); });

    // 3.
    win.line("Creating Master file...");
    log.text("\tCreating Master file...\n");
    // Master gets the dependency when the multiplexer package is already installed or was chosen
    // in this run.
    const bool depend = access("/etc/conf/pack.d/nscr/Driver.o", F_OK) == 0 || nscr_chosen;
    tmp_write(build_path("Master").c_str(), [&](FILE *fp) { pm_write_master(fp, d, boards, mp, depend); });

    // 4.
    win.line("Creating System file...");
    log.text("\tCreating System file...\n\n");
    tmp_write(build_path("System").c_str(), [&](FILE *fp) { pm_write_system(fp, d, boards, mp); });

    // 5.
    win.line("Creating Rc file...");
    log.text("\tCreating Rc file...\n\n");
    // The mdevice form found on the system shapes the Rc file; None only adds the warning lines.
    const PmMdevice form = pm_find_mdevice();
    tmp_write(build_path("Rc").c_str(), [&](FILE *fp) { pm_write_rc(fp, d, boards, form); });
    if (form == PmMdevice::None) {
        win.line("WARNING: This system does not have a mdevice file");
        win.line("and mdevice directory...");
    }
    log.text("\tFinished Rc file...\n\n");
    // The renamed <name>.rc is what step 7 copies to /etc/rc2.d/S22<name> after a good
    // installation.
    sh(in_build_dir("mv /tmp/Rc /tmp/" + n + ".rc").c_str());
    const std::string rc = build_path((n + ".rc").c_str());

    // 6. Given back if the driver cannot be installed.
    KeptFiles tunables("tunables", tunable_files(pm_driver_file(d, "tunable").c_str()));
    // The KeptFiles snapshot is taken before the tunables are raised, so restore() puts back the
    // values from before this run.
    raise_tunables(pm_sched_entries(boards), pm_driver_file(d, "tunable").c_str());

    // 7.
    win.line(("Installing " + title + " driver...").c_str());
    log.text("\tConfiguring " + title + " driver into the system...");
    sh(in_build_dir("rm -f /tmp/instlog /tmp/nurvlog>/dev/null").c_str());
    // Constructed before idinstall -d removes the installed package, so kept.restore() can bring
    // it back.
    KeptPackage kept(n);
    sh(("/etc/conf/bin/idinstall -d " + n).c_str());
    // The driver has no node file: one left by an earlier package (the
    // multiplexer's, a failed installation's) must not travel with it.
    unlink(build_path("Node").c_str());
    // idinstall's output goes to /tmp/instlog and its exit status to /tmp/nurvlog.
    const std::string add = "cd /tmp;/etc/conf/bin/idinstall -a " + n + " > /tmp/instlog 2>&1;echo $? >/tmp/nurvlog";
    bool installed = false;
    // Only Ok installs the boot script. NotRun and every other result leave installed false, which
    // triggers the restore below.
    switch (sh_logged(add.c_str())) {
    case ToolResult::Ok:
        installed = true;
        copy_atomic(rc.c_str(), ("/etc/rc2.d/S22" + n).c_str());
        log.text("finished.\n\n");
        log.text("END:\t" + title + " installation.\n");
        win.line(f.completed);
        // Leaves a blank row below the completion line.
        win.row++;
        break;
    case ToolResult::NotRun:
        log.text("cannot create instlog or nurvlog; idinstall not run.\n");
        break;
    default:
        log.text("failed; the driver installed before is kept.\n");
        break;
    }
    if (!installed) {
        kept.restore();
        tunables.restore();
    }
    log.close();

    // 8. Also after a failed installation: an installed driver of an earlier
    // run still needs it.
    const std::string k20 = "/etc/rc0.d/K20" + n;
    // The K20 shutdown script is rewritten on every run and made executable.
    write_atomic(k20.c_str(), [d](FILE *fp) {
        pm_write_k20(fp, d);
        return true;
    });
    sh(("chmod 755 " + k20).c_str());

    // 9.
    write_nscr_header();

    // 10.
    const bool rebuild = win.ask_rebuild(installed);
    win.close();
    if (rebuild)
        relink_kernel();
    else
        write_relink_log(false);
    return installed;
}

// The multiplexer's sizes are read whether or not it was chosen: a missing
// size file ends the run the same way.
bool install_nscr_for(const PmNscrChoice &nscr)
{
    // The size file is read even when the multiplexer is not chosen, so a missing file always ends
    // the run with status 1.
    std::optional<int> psdevsz = read_nscr_siz_file();
    if (!psdevsz)
        leave(1);
    // Not chosen counts as success. Chosen succeeds only when NscrInstall returns 0.
    return !nscr.install || NscrInstall(nscr.devices, *psdevsz) == 0;
}

// The dialogue's configuration written whole, then over the file.
bool save_config(const PmFamily &family, int boards)
{
    // The short-circuit publishes the .bak over the configuration only after it was written whole;
    // a failed write leaves the configuration untouched.
    return pm_write_backup(family.conf, boards) && pm_publish_backup(family.conf);
}

}  // namespace

bool PczzInstall(int boards, bool nscr_chosen) { return driver_install(PmDriver::Pczz, boards, nscr_chosen); }

bool MczzInstall(int boards, bool nscr_chosen) { return driver_install(PmDriver::Mczz, boards, nscr_chosen); }

int NscrInstall(int devices, int psdevsz)
{
    // install_nscr's status is returned as it is.
    NscrPackage p;
    p.devices = devices;
    p.psdevsz = psdevsz;
    return install_nscr(p);
}

// Installs the stub named by the driver's facts, e.g. "pcz1" for Pczz.
int NpaInstall(PmDriver d)
{
    const PmDriverFacts &f = pm_driver_facts(d);
    const std::string stub = f.stub;
    ProgressWindow win("Error return from newwin NpaInstall", nullptr, 8);
    win.frame(nullptr);
    win.line("Configuring a stub driver for npa ...");
    update_panels();
    doupdate();
    Log log(pm_driver_file(d, "npalog"));
    // The stub object takes the same /tmp/Driver.o name that driver_install later overwrites with
    // the real driver.
    sh(in_build_dir("cp " + pm_driver_file(d, "stubDriver.o") + " /tmp/Driver.o").c_str());
    log.text("BEGIN:\tNurv Z* installation\n");
    log.text("Creating Master file...\n");
    win.line("Creating Master file...");
    tmp_write(build_path("Master").c_str(), [d](FILE *fp) { pm_write_npa_master(fp, d); });
    log.text("Creating System file...\n");
    win.line("Creating System file...");
    tmp_write(build_path("System").c_str(), [d](FILE *fp) { pm_write_npa_system(fp, d); });
    log.text("Test if " + stub + " driver is configured to the system.\n");
    log.text("Creating Node file...\n");
    win.line("Creating Node file...");
    // Node is written only for the stub; driver_install unlinks it before its own idinstall -a.
    tmp_write(build_path("Node").c_str(), [d](FILE *fp) { pm_write_npa_node(fp, d); });
    // The stub has no space file; one left by an earlier package must not
    // come with it.
    unlink(build_path("Space.c").c_str());
    const std::string installing = "Installing " + stub + " driver...";
    log.text(installing);
    win.line(installing.c_str());
    // Taken before idinstall -d, so a failed add can put the previous stub back.
    KeptPackage kept(stub);
    sh(in_build_dir("cd /tmp;/etc/conf/bin/idinstall -d " + stub).c_str());
    const std::string add = "cd /tmp;/etc/conf/bin/idinstall -a " + stub + " >/tmp/instlog 2>&1;echo $? >/tmp/nurvlog";
    // On failure, 1 is returned without waiting for a key; the Log destructor closes the log.
    if (sh_logged(add.c_str()) != ToolResult::Ok) {
        kept.restore();
        log.text("failed.\n");
        return 1;
    }
    log.text("finished.\n");
    log.text("END: npa installation\n");
    show_line(win.win(), win.row, "NPA stub driver configuration completed.");
    // Waits for a key two rows below the last progress line.
    press_any_key(win.win(), win.row + 2, 2, "Please press any key to continue: ");
    return 0;
}

// Pczz and Mczz are checked before anything is installed; other families only save the
// configuration and install the multiplexer.
int pm_install_family(const PmFamily &family, int boards, const PmNscrChoice &nscr)
{
    // Every check that can stop the run comes before the first package is
    // installed: the size files and the tunable files.
    if (family.key == PmFamilyKey::Pczz || family.key == PmFamilyKey::Mczz) {
        const PmDriver d = family.key == PmFamilyKey::Pczz ? PmDriver::Pczz : PmDriver::Mczz;
        const std::string n = pm_driver_facts(d).name;
        const PmSizes sizes = sizes_or_leave(pm_driver_file(d, (n + ".siz").c_str()));
        if (std::optional<std::string> why = pm_space_tables(d, boards, sizes, nullptr))
            leave_with(why->c_str(), 1);
        // Run only for the two driver families, before any package is installed.
        check_tunables_layout(false);
    }
    switch (family.key) {
    case PmFamilyKey::Pczz:
        // For Pczz the .bak is written first but is published only after the driver installed.
        if (!pm_write_backup(family.conf, boards))
            return 1;
        if (!install_nscr_for(nscr) || NpaInstall(PmDriver::Pczz) != 0)
            return 1;
        // The result is discarded: this only ends the run if pczz.siz became unreadable after the
        // npa stub went in.
        sizes_or_leave(pm_driver_file(PmDriver::Pczz, "pczz.siz"));
        // A driver that could not be installed keeps the old one and the
        // configuration that goes with it.
        if (!PczzInstall(boards, nscr.install))
            return 1;
        return pm_publish_backup(family.conf) ? 0 : 1;
    case PmFamilyKey::Mczz:
        if (!install_nscr_for(nscr) || NpaInstall(PmDriver::Mczz) != 0)
            return 1;
        // For Mczz the configuration is saved only after the driver installed, so a failed driver
        // leaves both the .bak and the file as they were.
        if (!MczzInstall(boards, nscr.install))
            return 1;
        return save_config(family, boards) ? 0 : 1;
    default:
        if (!save_config(family, boards))
            return 1;
        // Other families save the configuration before the multiplexer, so a multiplexer failure
        // still leaves the new configuration saved.
        return install_nscr_for(nscr) ? 0 : 1;
    }
}
