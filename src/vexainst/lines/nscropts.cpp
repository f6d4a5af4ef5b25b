// The screen-multiplexer and altpin choices: their two small files and the
// altpin settings of the tree.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vexainst/lines/lines.h"
#include "vexainst/vexabuild.h"

namespace lines {
namespace {
const char *const install_choices[] = {"Yes", "No ", nullptr};
const char *const count_choices[] = {"8", "16", "32", "64", "96", "128", "160", "192", "224", "256", nullptr};
const char *const altpin_choices[] = {"Off", "On ", nullptr};

// The non-blank characters of a small file; false when it cannot be read.
bool read_word(const char *path, std::string &out)
{
    out.clear();
    FILE *f = fopen(path, "r");
    if (!f)
        return false;
    int c;
    while ((c = fgetc(f)) != EOF && out.size() < 64)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            out += static_cast<char>(c);
    fclose(f);
    return true;
}
} // namespace

List nscr_install_list() { return install_choices; }
List nscr_count_list() { return count_choices; }
List altpin_list() { return altpin_choices; }

NscrOptions read_nscr_options(const char *install_file, const char *count_file)
{
    NscrOptions o;
    std::string w;
    o.install = read_word(install_file, w) ? pad(w, 3) : "Yes";
    o.devices = read_word(count_file, w) && atoi(w.c_str()) != 0 ? w : "32";
    o.altpin = "Off";
    for (NODE *n = first_node(); n; n = n->next)
        if (n->type == ALTPIN_NODE && n->s.value == 1)
            o.altpin = "On ";
    return o;
}

void save_nscr_options(const NscrOptions &o, const char *install_file, const char *count_file)
{
    nscr_install_chosen = o.install == "Yes";
    nscr_device_count = atoi(o.devices.c_str());
    if (FILE *f = fopen(install_file, "w")) {
        fprintf(f, "%s", o.install.c_str());
        fclose(f);
    }
    if (FILE *f = fopen(count_file, "w")) {
        fprintf(f, "%d", nscr_device_count);
        fclose(f);
    }
    int altpin = trim(o.altpin) == "Off" ? 0 : 1;
    for (NODE *n = first_node(); n; n = n->next)
        if (n->type == ALTPIN_NODE)
            n->s.value = altpin;
}

} // namespace lines
