/*
 * Removes the vexa driver and what the selected families left behind: their printers and boot
 * scripts, the vex1 stub, the nscr multiplexer if chosen, the tunables and the port-monitor
 * services. remove_families builds a Remover whose run works through these in a fixed order and
 * never returns, because it ends in leave. Every note goes both to the RemovalWindow and to the
 * RemovalLog. The log keeps notes in memory until start is called, and after that it rewrites
 * rmvlog on each line. If vexa's own uninstall fails, the families are marked again and the run
 * aborts before any step that depends on the removal.
 */
#include "vexarmv/removal.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fnmatch.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "config/vexa.h"
#include "support/builddir.h"
#include "support/logs.h"
#include "support/nscr/header.h"
#include "support/shell.h"
#include "support/terminal.h"
#include "support/tunables.h"
#include "vexarmv/rules.h"

namespace {
constexpr const char *VEXA_DIR = "/etc/nurv/vexa/";
constexpr const char *RMVLOG = "/etc/nurv/vexa/rmvlog";

bool is_dir(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_char_device(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

bool exists(const char *path) { return access(path, F_OK) == 0; }

std::string pack_dir(const char *driver) { return std::string("/etc/conf/pack.d/") + driver; }

// The removal log, written anew from its first line on; notes made before
// it was started come first.
class RemovalLog {
public:
    // From here on, each add rewrites the whole file through write_atomic. The first flush writes
    // the notes held so far.
    void start()
    {
        started_ = true;
        flush();
    }
    void add(const std::string &line)
    {
        text_ += line + "\n";
        if (started_)
            flush();
    }

private:
    void flush()
    {
        write_atomic(RMVLOG, [this](FILE *f) { return fputs(text_.c_str(), f) >= 0; });
    }
    std::string text_;
    bool started_ = false;
};

class Remover {
public:
    Remover(const Removal &r, RemovalWindow &w) : r_(r), win_(w) { }
    [[noreturn]] void run();

private:
    void note(const std::string &text)
    {
        win_.say(text.c_str());
        log_.add(text);
    }
    void remove_nscr_nodes();
    void remove_printers(const Family &f);
    bool uninstall(const char *driver);
    [[noreturn]] void driver_kept();
    void remove_services(const std::string &listing);
    void remove_port_monitors();

    const Removal &r_;
    RemovalWindow &win_;
    RemovalLog log_;
};

void Remover::remove_nscr_nodes()
{
    if (exists("/etc/conf/node.d/nscrm0"))
        sh("rm -f /etc/conf/node.d/nscrm0");
    if (is_char_device("/dev/nscrm0"))
        sh("rm -f /dev/nscrm0");
}

// The printers named in the family's own printer files: another family's
// files are not touched.
void Remover::remove_printers(const Family &f)
{
    std::vector<std::string> files;
    // Only names that printer_file_of assigns to this family are taken. They are sorted, so
    // printers go in name order.
    if (DIR *d = opendir(VEXA_DIR)) {
        while (dirent *e = readdir(d))
            if (printer_file_of(e->d_name, f))
                files.push_back(e->d_name);
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> done;  // files whose printers all went
    for (const std::string &name : files) {
        std::ifstream in(VEXA_DIR + name);
        if (!in)
            continue;
        PrinterFile pf = read_printer_file(in);
        // A damaged file is neither counted as done nor deleted, so its printers and the file
        // itself stay.
        if (pf.broken) {
            note("Printer file " + name + " is damaged; its printers are kept.");
            continue;
        }
        for (const std::string &p : pf.names)
            sh(lpadmin_remove_command(p).c_str());
        // A file counts as done only if no name in it was refused, since a refused printer was
        // never removed.
        if (pf.refused.empty())
            done.push_back(name);
        else
            note("Printer name in " + name + " refused (not letters, digits, _).");
    }
    // A family with a printer_tag stops here. The [ZKV] printer, conf and rc files are left alone.
    if (f.printer_tag)
        return;
    // If every file was done, all [ZKV]*.prnt files go in one step. Otherwise only the done files
    // that match the pattern are unlinked.
    if (done.size() == files.size()) {
        sh("rm -f /etc/nurv/vexa/[ZKV]*.prnt");
    } else {
        // A kept file still names its printers: only the others go.
        for (const std::string &name : done)
            if (fnmatch("[ZKV]*.prnt", name.c_str(), 0) == 0)
                unlink((VEXA_DIR + name).c_str());
    }
    sh("rm -f /etc/nurv/vexa/[ZKV]*.conf");
    sh("rm -f /etc/nurv/vexa/[ZKV]*.rc");
}

// Runs idinstall -e -d DRIVER; false, reported, when its package is still
// there afterwards.
bool Remover::uninstall(const char *driver)
{
    char cmd[96];
    snprintf(cmd, sizeof cmd, "/etc/conf/bin/idinstall -e -d %s 2>/tmp/vexa.err", driver);
    // Read back for the message: in the build directory, where no one else
    // can put a file.
    const std::string errfile = build_path("vexa.err");
    std::string why = "vexa.err could not be created";
    if (tmp_reserve(errfile.c_str())) {
        sh(in_build_dir(cmd).c_str());
        // Success is judged by whether pack.d/DRIVER is gone, not by the command's exit status.
        if (!is_dir(pack_dir(driver).c_str()))
            return true;
        std::ifstream err(errfile);
        // Only the first line of the error output is shown. An empty or unreadable file gives "no
        // message".
        if (!std::getline(err, why) || why.empty())
            why = "no message";
    }
    note(std::string("The ") + driver + " device driver could not be removed:");
    note("  " + why);
    return false;
}

// The driver stays in the kernel: its families stay marked as installed, and
// nothing that depends on its removal is done.
void Remover::driver_kept()
{
    // Undoes the unmark_command that run applies at its start, but only for selected families that
    // were marked when the run began.
    for (size_t i = 0; i < families().size(); i++) {
        const Family &f = families()[i];
        if (r_.marked_at_start[i] && r_.selected.has(&f))
            sh(f.mark_command);
    }
    note("Nothing more was removed; the kernel is unchanged.");
    win_.skip();
    win_.wait_key("Please press any key to abort: ");
    leave(1);
}

void Remover::remove_services(const std::string &listing)
{
    const std::string remlist = build_path("remlist.vexa");
    // If remlist.vexa cannot be reserved, no services are removed. Otherwise the listing command
    // runs in the build directory and the file is read one line at a time.
    if (!tmp_reserve(remlist.c_str()))
        return;
    sh(in_build_dir(listing).c_str());
    std::ifstream in(remlist);
    std::string line;
    while (std::getline(in, line)) {
        PmService s;
        // Only lines that parse as Ok lead to a removal command. Each other kind is noted and
        // skipped.
        switch (parse_pm_line(line, s)) {
        case PmLine::Ok:
            sh(pm_remove_command(s).c_str());
            break;
        case PmLine::Short:
            note("Port monitor line skipped: fewer than six words.");
            break;
        case PmLine::LongWord:
            note("Port monitor line skipped: a tag longer than 19 characters.");
            break;
        case PmLine::Unsafe:
            note("Port monitor line skipped: a tag not of letters, digits, _ . -");
            break;
        }
    }
}

void Remover::remove_port_monitors()
{
    // A family's pm_listing is run once, however many of its boards are in the tree.
    std::vector<const Family *> listed;
    for (const NODE *b : const_boards()) {
        const char *key = family_of_type(b->b.brdtype);
        const Family *f = key ? family_by_key(key) : nullptr;
        if (f && f->pm_listing && std::find(listed.begin(), listed.end(), f) == listed.end())
            listed.push_back(f);
    }
    for (const Family *f : listed)
        remove_services(f->pm_listing);
    bool vexa = r_.selected.has(family_by_key("vexa"));
    // The vexa listing is built from the tree's unit letters, and only when vexa is selected. An
    // empty listing runs nothing.
    std::string listing = vexa ? vexa_pm_listing(tree_unit_letters()) : "";
    if (!listing.empty())
        remove_services(listing);
}

void Remover::run()
{
    // The tunables are given back at the end: a system whose tunable files
    // cannot be reached stops the run before anything is removed.
    check_tunables_layout(true);
    char text[160];
    for (const Family *f : r_.selected.families)
        sh(f->unmark_command);
    snprintf(text, sizeof text, "Begin to remove %s device driver...", r_.selected.named->display_name);
    win_.say(text);

    bool nscr = is_dir("/etc/conf/pack.d/nscr");
    bool other = is_dir("/etc/conf/pack.d/pczz") || is_dir("/etc/conf/pack.d/pczk") ||
        is_dir("/etc/conf/pack.d/mczz") || is_dir("/etc/conf/pack.d/wavx");
    bool may_go = nscr_may_go(nscr, other, r_.last_family);

    if (exists("/etc/rc0.d/K20vexa"))
        sh("rm /etc/rc0.d/K20vexa");
    // With the multiplexer installed its nodes wait for the answer below.
    if (may_go && !nscr)
        remove_nscr_nodes();
    for (const Family *f : r_.selected.families)
        remove_printers(*f);
    for (const Family *f : r_.selected.families)
        sh(f->boot_script);

    bool drop_nscr = false;
    if (nscr && may_go) {
        win_.say("Removing NurvScreen devices will affect ALL Nurv drivers.");
        drop_nscr = win_.ask("Do you wish to remove NurvScreen devices also (y/n)? ");
    }
    win_.skip();
    win_.say("Please wait...");

    // Notes made by remove_printers before this point are written first.
    log_.start();
    win_.say("Removing device driver from the system...");
    log_.add("Removing vexa device driver from the system...");
    if (!uninstall("vexa"))
        driver_kept();
    log_.add("Removing vex1 device driver from the system...");
    // A failed vex1 removal is only noted, and the run goes on.
    uninstall("vex1");
    sh("rm -f /etc/rc2.d/S21vex1");
    sh("rm -f /etc/rc2.d/S22vexa");

    if (drop_nscr) {
        note("Removing nscr device driver from the system...");
        if (uninstall("nscr"))
            remove_nscr_nodes();
    }
    // Tunables are lowered once for each selected family.
    for (size_t i = 0; i < r_.selected.families.size(); i++)
        lower_tunables(VEXA_TUNABLE_STATE);
    remove_port_monitors();
    write_nscr_header();

    if (win_.row() > 11)
        win_.restart();
    // After the last family goes, a kernel rebuild is offered. Otherwise install.vexa -q
    // reinstalls the driver for the remaining families, with the screen suspended while it runs.
    if (r_.last_family) {
        win_.say("You must create a new kernel to effect the driver");
        win_.say("change you specified.");
        if (win_.ask("Do you want to rebuild the kernel now (y/n)? "))
            relink_kernel();
        else
            write_relink_log(false);
    } else {
        screen_suspend();
        int status = sh("/etc/nurv/install.vexa -q", Output::Shown);
        screen_resume();
        if (status != 0) {
            note("The driver was not put back for the remaining families:");
            note("run /etc/nurv/install.vexa -q again.");
            win_.skip();
            win_.wait_key("Please press any key to continue: ");
        }
    }
    leave(0);
}
}  // namespace

// Never returns: Remover::run always ends in leave.
void remove_families(const Removal &r, RemovalWindow &win) { Remover(r, win).run(); }
