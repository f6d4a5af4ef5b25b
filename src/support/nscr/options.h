// The screen-multiplexer options screen: install or not, the number of
// devices and the altpin setting; the first two kept in two small files.
#pragma once
#include <string>

#include "support/ui/outcome.h"

struct NscrChoice {
    bool install = true;
    int devices = 32;
    int altpin = 0;  // 0 off, 1 on
};

struct NscrFiles {
    const char *install;  // "Yes" or "No "
    const char *count;    // the device count in decimal
};

// The choices as the screen's fields show them.
struct NscrTexts {
    std::string install;  // "Yes" or "No "
    std::string devices;  // one of the device-count choices
    std::string altpin;   // "Off" or "On "
};
using NscrList = const char *const *;
NscrList nscr_install_choices();
NscrList nscr_count_choices();
NscrList nscr_altpin_choices();

// Starting texts: the files' non-blank characters ("Yes" without the
// install file, "32" without a count or for 0) and the altpin given.
NscrTexts read_nscr_texts(const NscrFiles &files, int altpin);
// Writes both files and gives the choice the texts stand for.
NscrChoice write_nscr_texts(const NscrTexts &t, const NscrFiles &files);

// The legend rows of the screen.
extern const char NSCR_LEGEND_UPPER[];
extern const char NSCR_LEGEND_LOWER[];

// The screen, starting from the files and choice.altpin. F5 (or F6) writes
// the files, fills `choice` and gives Done; F4 gives Back, Esc and q Abort.
// fatal_exit(msg, who) when the window cannot be made.
ui::Outcome nscr_options_screen(NscrChoice &choice, const NscrFiles &files, const char *who);
