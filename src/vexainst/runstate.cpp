/*
 * Maps each family of the table, by its option letter, to member pointers for its configure and
 * included flags, so the three methods read or set that pair on any RunState; any letter other
 * than e, a or r gets the wavx pair.
 */
#include "vexainst/runstate.h"

#include "config/families.h"

RunState run;

namespace {
struct Flags {
    bool RunState::*cfg, RunState::*inc;
};
Flags flags(const Family &f)
{
    switch (f.option) {
    case 'e':
        return {&RunState::cfg_vexa, &RunState::inc_vexa};
    case 'a':
        return {&RunState::cfg_corv, &RunState::inc_corv};
    case 'r':
        return {&RunState::cfg_pczk, &RunState::inc_pczk};
    default:
        return {&RunState::cfg_wavx, &RunState::inc_wavx};
    }
}
}  // namespace

bool RunState::configures(const Family &f) const { return this->*flags(f).cfg; }

void RunState::configure(const Family &f) { this->*flags(f).cfg = this->*flags(f).inc = true; }

void RunState::include(const Family &f) { this->*flags(f).inc = true; }
