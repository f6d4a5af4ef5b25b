// The screen multiplexer's package: Space.c, Master, System, Node, and the
// installation through idinstall under the log protocol.
#include "support/nscr/package.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "support/builddir.h"
#include "support/common.h"
#include "support/kept_package.h"
#include "support/logs.h"
#include "support/nscr/header.h"
#include "support/shell.h"
#include "support/sysinfo.h"
#include "support/terminal.h"
#include "support/ui/progress.h"
#include "support/ui/prompt.h"

// Every line is scanned, so the last PSDEVSZ line wins. strtol starts at that line's first digit
// with base 0, so 'PSDEVSZ = 0x40' gives 64 and 'PSDEVSZ 010' gives 8. A PSDEVSZ line with no
// digit leaves the earlier value.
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
        if (*p) {
            // A longer figure is no size: cap it rather than let it wrap.
            long v = strtol(p, nullptr, 0);
            value = static_cast<int>(v > NSCR_SIZE_CAP ? NSCR_SIZE_CAP : v);
        }
    }
    return value;
}

// Unlike the stream reader, this tells a file that cannot be opened (nothing) apart from a file
// with no PSDEVSZ line (0).
std::optional<int> read_nscr_siz_file(const char *path)
{
    FILE *fp = fopen(path, "r");
    if (!fp)
        return std::nullopt;
    int value = read_nscr_siz_stream(fp);
    fclose(fp);
    return value;
}

std::optional<std::string> nscr_space_misfit(int psdevsz, int devices)
{
    // The byte count is rounded up to whole 4-byte words in long long, so the product cannot
    // overflow: 100 bytes for 32 devices is 3200 bytes, which is 800 words. Negative inputs are
    // refused, as are tables over the limit.
    const long long words = (static_cast<long long>(psdevsz) * devices + 3) / 4;
    if (psdevsz < 0 || devices < 0 || words > NSCR_TABLE_MAX)
        return "The screen multiplexer's table cannot hold " + std::to_string(devices) + " devices of " +
            std::to_string(psdevsz) + " bytes (" + std::to_string(NSCR_TABLE_MAX) + " words fit).\n";
    return std::nullopt;
}

bool write_nscr_space(FILE *fp, int psdevsz, int devices)
{
    if (nscr_space_misfit(psdevsz, devices))
        return false;
    fprintf(fp, "/*\n * Reserve space for nscreen data structures.\n */\n");
    // The array length repeats the misfit check's rounding, so the size that was checked is the
    // size emitted.
    fprintf(fp, "unsigned\tint\tnscr_pd[%lld] = {0};\n", (static_cast<long long>(psdevsz) * devices + 3) / 4);
    fprintf(fp, "unsigned\tint\tnscr_ndev = %d;\n", devices);
    return true;
}

void write_nscr_master(FILE *fp, bool release_mp, int devices)
{
    // The MP release gets a version-2 Master with interface and entry lines and no device count;
    // the other form carries the count in its single line.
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
        // Both forms put the count in the line's third field; the MP form has a version line first
        // and a trailing -1.
        fprintf(fp, "nscr\tY\t%d\t0\t0\t0\t0\t0\t0\t0\t-1\n", devices);
    } else {
        fprintf(fp, "nscr\tY\t%d\t0\t0\t0\t0\t0\t0\t0\n", devices);
    }
}

void write_nscr_node(FILE *fp, int devices)
{
    // One character node per device, with the minor number equal to the index: 3 devices give
    // nscr/0, nscr/1 and nscr/2 with minors 0 to 2, and 0 or fewer devices give nothing.
    for (int i = 0; i < devices; i++)
        fprintf(fp, "nscr\tnscr/%d\tc\t%d\n", i, i);
}

namespace {

// Holds the nscrlog stream for one install; if the open fails, f_ stays null and every text call
// does nothing. Each text is flushed at once, so the log shows how far the install got even if the
// run stops early. Copying is deleted so the stream is closed only once.
class InstallLog {
public:
    InstallLog() : f_(fopen("/etc/nurv/nscr/nscrlog", "w")) { }
    ~InstallLog()
    {
        if (f_)
            fclose(f_);
    }
    InstallLog(const InstallLog &) = delete;
    InstallLog &operator=(const InstallLog &) = delete;
    void text(const char *t)
    {
        if (f_) {
            fputs(t, f_);
            fflush(f_);
        }
    }

private:
    FILE *f_;
};

}  // namespace

int install_nscr(const NscrPackage &p)
{
    const int devices = p.devices;
    // Checked before any window, log or file is made, so a size that does not fit goes to
    // leave_with with status 1 before anything is written.
    if (std::optional<std::string> why = nscr_space_misfit(p.psdevsz, devices))
        leave_with(why->c_str(), 1);
    ProgressWindow win("Error return from newwin.", "nscr_install");
    win.quiet = p.quiet;
    win.frame(nullptr);
    win.line("Configuring nscr device driver...");
    update_panels();
    doupdate();

    const bool mp = release_is_mp();

    std::string answer;
    sh_first_line("/etc/conf/bin/idcheck -p clone >/dev/null 2>&1;echo $?", answer);
    // The shell echoes idcheck's exit status as text. An answer of '0' stops here with status 0
    // after a keypress, before the log or any package file is made.
    if (answer == "0") {
        win.row += win.show_fitting("The clone driver is necessary for the installation of this driver.");
        win.row += win.show_fitting("The nscr device driver will not be added.");
        // Let the message be read before the window goes.
        press_any_key(win.win(), win.row + 1, 2, "Please press any key to continue: ");
        return 0;
    }
    // Any answer other than the release's expected value, including an empty one when the command
    // could not start, only adds a warning and the install goes on.
    if (answer != (mp ? "15" : "31")) {
        win.row += win.show_fitting("The clone driver is not fully installed, the installation of");
        win.row += win.show_fitting("the nscr driver will procede, but the driver will not be fully");
        win.row += win.show_fitting("operational until the clone driver is enabled.");
    }

    InstallLog log;
    sh(in_build_dir("cp /etc/nurv/nscr/nscrDriver.o /tmp/Driver.o").c_str());
    log.text("BEGIN:\tnscr installation\n");
    log.text("Creating Space.c file...\n");

    // Space.c, Master, System and Node are written in this order as fresh build-directory files,
    // and both the window and the log announce each step.
    win.line("Creating Space.c file...");
    tmp_write(build_path("Space.c").c_str(), [&](FILE *f) { write_nscr_space(f, p.psdevsz, devices); });
    win.line("Creating Master file...");
    log.text("Creating Master file...\n");
    tmp_write(build_path("Master").c_str(), [&](FILE *f) { write_nscr_master(f, mp, devices); });
    log.text("Creating System file...\n");
    win.line("Creating System file...");
    tmp_write(build_path("System").c_str(), [&](FILE *f) { write_nscr_system(f, mp, devices); });
    log.text("Creating Node file...\n");
    win.line("Creating Node file...");
    tmp_write(build_path("Node").c_str(), [&](FILE *f) { write_nscr_node(f, devices); });
    log.text("Installing nscr driver...");
    win.line("Installing nscr driver...");
    // Made before idinstall -d runs; restore() is called only when the -a step did not give Ok,
    // and the function then returns 1.
    KeptPackage kept("nscr");
    sh(in_build_dir("cd /tmp;/etc/conf/bin/idinstall -d nscr").c_str());
    // idinstall's output goes to /tmp/instlog and its exit status to /tmp/nurvlog; NotRun also
    // records in the log that those files could not be made.
    ToolResult r = sh_logged("cd /tmp;/etc/conf/bin/idinstall -a nscr >/tmp/instlog 2>&1;echo $? >/tmp/nurvlog");
    if (r == ToolResult::NotRun)
        log.text("cannot create instlog or nurvlog\n");
    if (r != ToolResult::Ok) {
        kept.restore();
        log.text("failed.\n");
        return 1;
    }
    log.text("finished.\n");
    char stamp[64] = "";
    time_t now = time(nullptr);
    // localtime can return null; the stamp then stays empty and END is logged without a time.
    if (struct tm *tm = localtime(&now))
        strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y", tm);
    char end[128];
    snprintf(end, sizeof end, "END:\tnscr installation %s\n", stamp);
    log.text(end);

    // This happens only after success: the clone node line for nscrm0 is written, and NSCREEN is
    // set to 1 in the vexa and pczk space files, each only if that space.c exists.
    write_atomic("/etc/conf/node.d/nscrm0", [](FILE *f) { return fprintf(f, "clone\tnscrm0\tc\tnscr\n") > 0; });
    set_nscreen("vexa", 1);
    set_nscreen("pczk", 1);
    // In quiet mode the run ends without the completion line and without waiting for a key.
    if (!p.quiet) {
        show_line(win.win(), win.row, "Nscr driver configuration completed.");
        press_any_key(win.win(), win.row + 2, 2, "Please press any key to continue: ");
    }
    return 0;
}
