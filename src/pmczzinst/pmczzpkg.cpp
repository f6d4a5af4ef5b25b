/*
 * Writes the driver package's files to a caller's stream: the Master and System tables, a boot
 * script that makes device nodes and sets up the autopush, a shutdown script that marks a rebuilt
 * kernel, and the npa stub's three files. Each writer takes the driver's name and its MicroChannel
 * flag from pm_driver_facts. The per-board writers walk the configuration list through pm_board
 * and stop at the first missing record, so a BOARDS beyond the list writes fewer boards.
 * pm_find_mdevice picks the device-table form that pm_write_rc passes in, and that script reads
 * the driver's major number from it.
 */
#include "pmczzinst/pmczzpkg.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "pmczzinst/pmczz.h"
#include "pmczzinst/pmczzspace.h"

// The 4.2MP form is a header plus one line, with the nscr dependency only when asked for. The
// other form is one line whose figure before the final -1 is the schedule count, 2 × the boards'
// total ports (pm_sched_entries).
void pm_write_master(FILE *fp, PmDriver d, int boards, bool release_mp, bool nscr_depend)
{
    const char *n = pm_driver_facts(d).name;
    if (release_mp) {
        fprintf(fp, "$version 2\n$interface ddi 6mp\n$entry init\n");
        if (nscr_depend)
            fprintf(fp, "$depend nscr\n");
        fprintf(fp, "%s\t%s\thcS\t0\t0\t0\n", n, n);
        return;
    }
    fprintf(fp, "%s\tI\ticfSH\t\t%s\t0\t0\t1\t%d\t-1\n", n, n, pm_sched_entries(boards));
}

// Figures start at the first digit 1-9, so leading "0x" and zeros drop: "0x3E8" gives "3E8".
// Without such a digit the text is read as a number in C notation and printed in hex: "0x0D0"
// gives "D0", and a null or "0x0" text gives "0".
std::string pm_io_figures(const char *io_text)
{
    if (io_text) {
        if (const char *p = strpbrk(io_text, "123456789"))
            return p;
    }
    // No figure 1-9 ("0x0", "0x0D0", none at all): the number itself.
    unsigned long v = io_text ? strtoul(io_text, nullptr, 0) : 0;
    // 32 bytes hold any unsigned long in hex with room to spare.
    char buf[32];
    snprintf(buf, sizeof buf, "%lX", v);
    return buf;
}

// One line per board, with the same schedule count on each. MicroChannel boards put zeros where
// ISA boards put their I/O figures, twice. The 4.2MP form adds a trailing -1 to each line.
void pm_write_system(FILE *fp, PmDriver d, int boards, bool release_mp)
{
    const PmDriverFacts &f = pm_driver_facts(d);
    const int sched = pm_sched_entries(boards);
    const char *end = release_mp ? "\t-1\n" : "\n";
    if (release_mp)
        fprintf(fp, "$version 2\n");
    for (int i = 0; i < boards; i++) {
        const PmRecord *b = pm_board(i);
        // A missing record ends the table, so it can have fewer than BOARDS lines.
        if (!b)
            break;
        if (f.microchannel) {
            fprintf(fp, "%s\tY\t%d\t0\t0\t0\t0\t0\t0\t0%s", f.name, sched, end);
        } else {
            std::string io = pm_io_figures(b->io_text);
            fprintf(fp, "%s\tY\t%d\t0\t0\t0\t%s\t%s\t0\t0%s", f.name, sched, io.c_str(), io.c_str(), end);
        }
    }
}

// The single-file form is tested first, so a system that has both reports File.
PmMdevice pm_find_mdevice()
{
    struct stat st;
    if (access("/etc/conf/cf.d/mdevice", F_OK) == 0)
        return PmMdevice::File;
    if (stat("/etc/conf/mdevice.d", &st) == 0 && S_ISDIR(st.st_mode))
        return PmMdevice::Directory;
    return PmMdevice::None;
}

// With a table form, the script greps the driver's line and `set`s it, so $6 is that line's sixth
// word, used as the major number. With None nothing is set, and $6 is whatever the script was
// called with. Nodes are made only when /etc/.new_<name> exists or /dev/term/i1a is not a
// character device, and that marker is removed afterwards.
void pm_write_rc(FILE *fp, PmDriver d, int boards, PmMdevice form)
{
    const PmDriverFacts &f = pm_driver_facts(d);
    const char *n = f.name;
    if (form != PmMdevice::None) {
        // The File form greps the one shared table; the Directory form greps the driver's own file
        // in the directory.
        std::string table =
            form == PmMdevice::File ? "/etc/conf/cf.d/mdevice" : std::string("/etc/conf/mdevice.d/") + n;
        fprintf(fp, "##\n# This file is necessary because idmknod\n");
        fprintf(fp, "# only allows minor numbers <= 255.\n##\n\n");
        fprintf(fp, "grep %s %s >/dev/null\n", n, table.c_str());
        fprintf(fp, "\nif [ $? != 0 ]\nthen exit 1\nfi\n");
        fprintf(fp, "\nset `grep %s %s`\n\n", n, table.c_str());
    }
    fprintf(fp, "\nif [ -z \"$6\" ]\nthen exit 1\nfi\ndevmajor=$6\n");
    fprintf(fp, "\nif [ -f /etc/.new_%s -o ! -c /dev/term/i1a ]\n", n);
    fprintf(fp, "then\n\t> autopushlist\n");
    fprintf(fp, "\tif [ ! -d /dev/term ]\n");
    fprintf(fp, "\tthen\n\t\tmkdir /dev/term\n\tfi\n");

    // Per port: upper-case tty name, lower-case tty name, "prI", "pri".
    const char *const dirs[] = {"/dev/term/", "/dev/term/", "/dev/pr", "/dev/pr"};
    const char *const names[] = {"%si${board}${modem}", "%si${board}${ids}", "%sI${board}${ids}", "%si${board}${ids}"};
    const char *const minors[] = {"/dev/term/i${board}${modem} c $devmajor $ttyminor",
        "/dev/term/i${board}${ids} c $devmajor $cuminor", "/dev/prI${board}${ids} c $devmajor $prIminor",
        "/dev/pri${board}${ids} c $devmajor $priminor"};
    for (int i = 0; i < boards; i++) {
        const PmRecord *b = pm_board(i);
        if (!b)
            break;
        // Boards sit 64 minors apart: the second board (i = 1) starts at tty 64, cu 65, prI 66,
        // pri 67. Four minors a port, so 16 ports fill the board's 64.
        const int m = i * 64;
        fprintf(fp, "\n\tttyminor=%d\n", m);
        fprintf(fp, "\tcuminor=%d\n", m + 1);
        fprintf(fp, "\tprIminor=%d\n", m + 2);
        fprintf(fp, "\tpriminor=%d\n", m + 3);
        fprintf(fp, "\tboard=%d\n\n", i + 1);
        // Any port count other than 16, 8 or 4 gets a two-port loop.
        switch (pm_board_ports(b)) {
        case 16:
            fprintf(fp, "\tfor ids in a b c d e f g h i j k l m n o p\ndo\n");
            break;
        case 8:
            fprintf(fp, "\tfor ids in a b c d e f g h\n\tdo\n");
            break;
        case 4:
            fprintf(fp, "\tfor ids in a b c d\ndo\n");
            break;
        default:
            fprintf(fp, "\tfor ids in a b\ndo\n");
            break;
        }
        fprintf(fp, "\t\tmodem=`echo $ids | tr \"[a-z]\" \"[A-Z]\"`\n");
        for (int k = 0; k < 4; k++) {
            // The built line is itself the format, so its %s takes dirs[k].
            std::string test = std::string("\t\tif [ ! -c ") + names[k] + " ]\n\t\tthen\n";
            fprintf(fp, test.c_str(), dirs[k]);
            fprintf(fp, "\t\t\tmknod %s\n\t\tfi\n", minors[k]);
        }
        for (const char *command : {"chown root", "chgrp root", "chmod 666"}) {
            for (int k = 0; k < 4; k++) {
                std::string line = std::string("\t\t") + command + " " + names[k] + "\n";
                fprintf(fp, line.c_str(), dirs[k]);
            }
        }
        fprintf(fp, "\n");
        // Each port moves ttyminor on by 4 and derives the other three from it; the second port of
        // board 1 gets 4 to 7.
        fprintf(fp, "\t\tttyminor=`expr $ttyminor + 4`\n");
        fprintf(fp, "\t\tcuminor=`expr $ttyminor + 1`\n");
        fprintf(fp, "\t\tprIminor=`expr $ttyminor + 2`\n");
        fprintf(fp, "\t\tpriminor=`expr $ttyminor + 3`\n");
        fprintf(fp, "\tdone\n");
    }
    // Still inside the node block: the list pairs the major with ldterm and is moved under
    // /etc/ap. The autopush below runs on every boot where that list exists.
    fprintf(fp, "\n\tif [ ! -d /etc/ap ]\n\tthen\n\t\tmkdir /etc/ap\n\tfi\n");
    fprintf(fp, "\n\techo \"$devmajor\t-1\t0\tldterm\" > autopushlist\n");
    fprintf(fp, "\tmv -f autopushlist /etc/ap/%spushlist\n\n", n);
    fprintf(fp, "\trm -f /etc/.new_%s\nfi\n", n);
    fprintf(fp, "\nif [ -f /etc/ap/%spushlist ]\nthen\n", n);
    fprintf(fp, "\tautopush -f /etc/ap/%spushlist%s\nfi\n", n, f.autopush_tail);
}

// Touches /etc/.new_<name> when any of the listed rebuild markers exists, which makes the next
// boot script run its node block again.
void pm_write_k20(FILE *fp, PmDriver d)
{
    fprintf(fp, "##\n");
    fprintf(fp, "# A kernel rebuilt since the last boot may have brought a new\n");
    fprintf(fp, "# major number for the driver. This script marks such a kernel\n");
    fprintf(fp, "# so that the boot script makes the device nodes again.\n");
    fprintf(fp, "# Should the operating system use any further file to mark a\n");
    fprintf(fp, "# rebuilt kernel, that file must be added to the list that\n");
    fprintf(fp, "# follows.\n");
    fprintf(fp, "if [ -f /etc/.new_unix -o -f /etc/.copy_unix \\\n");
    fprintf(fp, "\t-o -f /etc/conf/.unix_reconf -o -f /etc/conf/.unix_reconf \\\n");
    fprintf(fp, "\t-o -f /etc/conf/.new_unix -o -f /etc/conf/.copy_unix ] \n");
    fprintf(fp, "then\n\ttouch /etc/.new_%s\nfi\nexit 0", pm_driver_facts(d).name);
}

// The stub's entry has a fixed count of 128, matching its System line.
void pm_write_npa_master(FILE *fp, PmDriver d)
{
    const char *s = pm_driver_facts(d).stub;
    fprintf(fp, "%s\tocrwi\tifcH\t\t%s\t0\t0\t1\t128\t-1\n", s, s);
}

void pm_write_npa_system(FILE *fp, PmDriver d)
{
    fprintf(fp, "%s\tY\t128\t0\t0\t0\t0\t0\t0\t0\n", pm_driver_facts(d).stub);
}

// One node line for the stub, with minor 0.
void pm_write_npa_node(FILE *fp, PmDriver d) { fprintf(fp, "%s pczzdl c 0\n", pm_driver_facts(d).stub); }
