// The two small packages that travel with the vexa driver: the download
// stub vex1 (through which the boot-time loader reaches the adapters) and
// the screen multiplexer nscr.
#include <cstring>
#include <optional>
#include <unistd.h>

#include "config/vexa.h"
#include "support/builddir.h"
#include "support/common.h"
#include "support/kept_package.h"
#include "support/logs.h"
#include "support/nscr/package.h"
#include "support/shell.h"
#include "support/sysinfo.h"
#include "support/terminal.h"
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
        fprintf(fp,
            "/etc/vexadl /dev/vexadl /etc/nurv/ncr/kzcon.bin /etc/nurv/ncr/kzfep.bin "
            "/etc/nurv/ncr/kzbios.bin &\n");
    else
        fprintf(fp, "/etc/vexadl /dev/vexadl &\n");
    fprintf(fp, "echo \"Nurv VEXA software download started.\"");
}

void write_stub_master(FILE *fp) { fprintf(fp, "vex1\tocrwi\tifcH\t\tvex1\t0\t0\t1\t16\t-1\n"); }

void write_stub_system(FILE *fp) { fprintf(fp, "vex1\tY\t1\t0\t0\t0\t0\t0\t0\t0\n"); }

void InstallStub()
{
    sh("cp /etc/nurv/vexa/vexadl /etc/vexadl");
    const bool firmware = any_dim_module();
    write_atomic("/etc/rc2.d/S21vex1", [firmware](FILE *f) {
        write_stub_rc(f, firmware);
        return true;
    });
    sh("chmod 755 /etc/rc2.d/S21vex1");
    tmp_write(build_path("Master").c_str(), write_stub_master);
    tmp_write(build_path("System").c_str(), write_stub_system);
    sh(in_build_dir("cp /etc/nurv/vexa/stubDriver.o /tmp/Driver.o").c_str());
    KeptPackage kept("vex1");
    sh(in_build_dir("cd /tmp;/etc/conf/bin/idinstall -d vex1").c_str());
    sh(in_build_dir("echo \"vex1 vexadl c 0\" > /tmp/Node").c_str());
    // A space file left behind by a failed driver installation is not the
    // stub's.
    unlink(build_path("Space.c").c_str());
    if (sh(in_build_dir("cd /tmp;/etc/conf/bin/idinstall -a vex1").c_str()) != 0)
        kept.restore();
}

// ------------------------------------------------------- screen multiplexer

int read_nscr_sizes(const char *path)
{
    std::optional<int> v = read_nscr_siz_file(path);
    if (!v)
        leave(1);  // the file belongs to the driver package
    nscr_psdevsz = *v;
    return nscr_psdevsz;
}

int InstallNscr() { return install_nscr({nscr_device_count, nscr_psdevsz, run.removal_words}); }
