// The screen-multiplexer and altpin choices on this program's side: the
// altpin settings of the tree and the flag and count the build reads.
#include "support/nscr/options.h"
#include "vexainst/lines/lines.h"
#include "vexainst/vexabuild.h"

namespace lines {

int tree_altpin()
{
    for (NODE *n = first_node(); n; n = n->next)
        if (n->type == ALTPIN_NODE && n->s.value == 1)
            return 1;
    return 0;
}

void keep_nscr_choice(const NscrChoice &c)
{
    nscr_install_chosen = c.install;
    nscr_device_count = c.devices;
    for (NODE *n = first_node(); n; n = n->next)
        if (n->type == ALTPIN_NODE)
            n->s.value = c.altpin;
}

NscrOptions read_nscr_options(const char *install_file, const char *count_file)
{
    NscrTexts t = read_nscr_texts({install_file, count_file}, tree_altpin());
    return {t.install, t.devices, t.altpin};
}

void save_nscr_options(const NscrOptions &o, const char *install_file, const char *count_file)
{
    keep_nscr_choice(write_nscr_texts({o.install, o.devices, o.altpin}, {install_file, count_file}));
}

}  // namespace lines
