// Package files of the vexa driver (Master, System) and its boot and
// shutdown scripts, and the port quick-setup form rewrite.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "config/vexa.h"
#include "vexainst/vexabuild.h"

// Skips leading blanks and an optional 0x, then reads hexadecimal and prints it in lowercase
// without leading zeros. For example, " 0x02A0" gives "2a0". A null text, or one with no
// hexadecimal digit, gives "0".
std::string io_text_figure(const char *iostr)
{
    if (!iostr)
        return "0";
    const char *p = iostr;
    while (*p == ' ' || *p == '\t')
        p++;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    // Read as hexadecimal and printed back the way the multi-board boards'
    // ports are: leading zeros go, hexadecimal letters stay.
    char *end = nullptr;
    unsigned long v = strtoul(p, &end, 16);
    if (end == p)
        return "0";
    char buf[32];
    snprintf(buf, sizeof buf, "%lx", v);
    return buf;
}

void write_master(FILE *fp, bool release_mp, bool nscr_depend, int total_channels)
{
    // The release form writes only header lines and a fixed entry; total_channels plays no part in
    // it.
    if (release_mp) {
        fprintf(fp, "$version 2\n$interface ddi 6mp\n$entry init\n");
        if (nscr_depend)
            fprintf(fp, "$depend nscr\n");
        fprintf(fp, "vexa\tvexa\thcS\t0\t0\t0\n");
        return;
    }
    // Rounds twice the channel count up to a multiple of 128. For example, 70 channels gives 140,
    // which rounds up to 256.
    int units = (2 * total_channels + 127) / 128 * 128;
    fprintf(fp, "vexa\tI\ticfSH\tvexa\t0\t0\t1\t%d\t-1\n", units);
}

void write_system(FILE *fp, bool release_mp)
{
    if (release_mp)
        fprintf(fp, "$version 2\n");
    const char *fmt =
        release_mp ? "vexa\tY\t%d\t0\t0\t0\t%s\t%s\t%s\t%s\t-1\n" : "vexa\tY\t%d\t0\t0\t0\t%s\t%s\t%s\t%s\n";
    for (const NODE *n : const_boards()) {
        int t = n->b.brdtype;
        int ports = board_ports(n);
        std::string io_lo, io_hi;
        if (is_vexa_type(t)) {
            // The port is cut to 16 bits. ISA vexa boards give a range ending at port+3, so 0x200
            // gives "200" and "203".
            unsigned port = static_cast<uint16_t>(n->b.ioport);
            char buf[16];
            snprintf(buf, sizeof buf, "%x", port);
            io_lo = buf;
            snprintf(buf, sizeof buf, "%x", is_isa_vexa_type(t) ? port + 3 : port);
            io_hi = buf;
        } else {
            if (type_is(t, BoardFamily::Corv))
                io_lo = "0";
            else
                io_lo = io_text_figure(n->b.iostr);
            io_hi = io_lo;
        }
        // A board with no ports gets no line, even though its I/O texts were worked out.
        if (ports <= 0)
            continue;
        const char *mem = is_mc_vexa_type(t) ? "0" : "00000";
        fprintf(fp, fmt, ports, io_lo.c_str(), io_hi.c_str(), mem, mem);
    }
}

// The cf.d/mdevice file is preferred over the mdevice.d directory. If neither exists, the result
// is None.
MdeviceForm find_mdevice_form()
{
    struct stat st;
    if (access("/etc/conf/cf.d/mdevice", F_OK) == 0)
        return MdeviceForm::File;
    if (stat("/etc/conf/mdevice.d", &st) == 0 && S_ISDIR(st.st_mode))
        return MdeviceForm::Directory;
    return MdeviceForm::None;
}

void write_rc(FILE *fp, MdeviceForm form)
{
    // With a table found, the script exits 1 unless the table has a vexa line. Otherwise set turns
    // that line's words into $1 and on, and $6 is taken as the major number.
    if (form != MdeviceForm::None) {
        const char *table = form == MdeviceForm::File ? "/etc/conf/cf.d/mdevice" : "/etc/conf/mdevice.d/vexa";
        fprintf(fp, "##\n# This file is necessary because idmknod\n");
        fprintf(fp, "# only allows minor numbers <= 255.\n##\n\n");
        fprintf(fp, "grep vexa %s >/dev/null\n", table);
        fprintf(fp, "\nif [ $? != 0 ]\nthen exit 1\nfi\n");
        fprintf(fp, "\nset `grep vexa %s`\n\n", table);
    }
    fprintf(fp, "\nif [ -z \"$6\" ]\nthen exit 1\nfi\ndevmajor=$6\n");
    fprintf(fp, "#\n# New files are being used on every new release of the OS to signify\n");
    fprintf(fp, "# a kernel rebuild, just in case a new one is added we will start to\n");
    fprintf(fp, "# check if our first node exists, if it does not, we will proceed,\n");
    fprintf(fp, "# assuming that none do...\n#\n");
    fprintf(fp, "\n[ -f /etc/.vexa.nodes ] && read firstnode minor < /etc/.vexa.nodes\n");
    // Nodes are made again when /etc/.new_vexa exists, which the K20 script touches, or when the
    // first listed node is not a character device.
    fprintf(fp, "\nif [ -f /etc/.new_vexa -o ! -c /dev/term/$firstnode ]\n");
    fprintf(fp, "then\n\t> autopushlist\n");
    fprintf(fp, "\tif [ ! -d /dev/term ]\n");
    fprintf(fp, "\tthen\n\t\tmkdir /dev/term\n\tfi\n");
    fprintf(fp, "\t[ -f /etc/.vexa.nodes ] && {\n\t\twhile :\n\t\tdo\n");
    // Each loop pass reads four lines. The first two names get nodes under /dev/term/ and the next
    // two under /dev/. An empty name ends the loop.
    for (int i = 0; i < 4; i++) {
        const char *dir = i < 2 ? "/dev/term/" : "/dev/";
        fprintf(fp, "\t\t\tread devname devminor\n");
        fprintf(fp, "\t\t\t[ -z \"$devname\" ] && break\n");
        fprintf(fp, "\t\t\t[ ! -c %s$devname ] && {\n", dir);
        fprintf(fp, "\t\t\t\tmknod %s$devname c $devmajor $devminor\n\t\t\t}\n\n", dir);
    }
    fprintf(fp, "\t\tdone </etc/.vexa.nodes\n\t}\n\n");
    fprintf(fp, "\techo \"$devmajor\t-1\t0\tldterm\" > autopushlist\n\n");
    fprintf(fp, "\tif [ ! -d /etc/ap ]\n\tthen\n\t\tmkdir /etc/ap\n\tfi\n\n");
    fprintf(fp, "\tmv -f autopushlist /etc/ap/vexapushlist\n\n");
    fprintf(fp, "\trm -f /etc/.new_vexa\nfi\n");
    fprintf(fp, "if [ -f /etc/ap/vexapushlist ]\nthen\n");
    fprintf(fp, "\tautopush -f /etc/ap/vexapushlist 2>/dev/null\nfi\n");
}

void write_k20(FILE *fp)
{
    fprintf(fp, "##\n");
    fprintf(fp, "# To let the Rc file know a new kernel has been built, we\n");
    fprintf(fp, "# will update our own file.\n");
    fprintf(fp, "# Should the operating system use any further file to mark a\n");
    fprintf(fp, "# rebuilt kernel, that file must be added to the list that\n");
    fprintf(fp, "# follows.\n");
    fprintf(fp, "##\n");
    fprintf(fp, "if [ -f /etc/.new_unix -o -f /etc/.copy_unix \\\n");
    fprintf(fp, "\t-o -f /etc/conf/.unix_reconf -o -f /etc/conf/.unix_reconf \\\n");
    fprintf(fp, "\t-o -f /etc/conf/.new_unix -o -f /etc/conf/.copy_unix ] \n");
    fprintf(fp, "then\n\ttouch /etc/.new_vexa\nfi\nexit 0");
}

void rewrite_form_add(FILE *in, FILE *out)
{
    // Whole lines, however long: a piece of a long line must not be taken
    // for a line of its own.
    char *line = nullptr;
    size_t cap = 0;
    ssize_t len;
    // getline grows line as needed, and it is freed once at the end.
    while ((len = getline(&line, &cap, in)) != -1) {
        std::vector<std::string> words;
        const char *p = line;
        while (*p && words.size() < 6) {
            while (*p && isspace(static_cast<unsigned char>(*p)))
                p++;
            const char *start = p;
            while (*p && !isspace(static_cast<unsigned char>(*p)))
                p++;
            if (p > start)
                words.emplace_back(start, p);
        }
        // Lines whose first word starts with "valid" are written again as "#" plus at most six
        // words joined by single spaces. For example, "  validate a b  c d e f" becomes "#validate
        // a b c d e". Every other line is copied byte for byte.
        if (words.empty() || words[0].compare(0, 5, "valid") != 0) {
            fwrite(line, 1, static_cast<size_t>(len), out);
            continue;
        }
        // Fewer than six words: the words there are.
        std::string joined = "#";
        for (size_t i = 0; i < words.size(); i++) {
            if (i)
                joined += ' ';
            joined += words[i];
        }
        fprintf(out, "%s\n", joined.c_str());
    }
    free(line);
}
