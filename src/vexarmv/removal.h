// The removal of the selected families: driver package, scripts, printers,
// port monitor services, tunables and, on request, the screen multiplexer.
#pragma once
#include <string>
#include <vector>

#include "config/families.h"
#include "vexarmv/rmvwindow.h"
#include "vexarmv/rules.h"

struct Removal {
    Selection selected;
    bool last_family = false;           // no other family stays installed
    std::vector<bool> marked_at_start;  // per entry of families()
};

// Everything after the user said yes; ends the program.
[[noreturn]] void remove_families(const Removal &r, RemovalWindow &win);
