// The second screen of pmczzinst: install the screen multiplexer or not,
// with how many devices, and the altpin setting.
#pragma once
#include "support/nscr/options.h"

// The lower legend row while the second screen is up.
extern const char PM_SECOND_LEGEND[];

// Starts from /etc/nurv/nscr/nscrinstall, nscrno and choice.altpin; the
// altpin field is left out with SHOW_ALTPIN false. F5 writes both files,
// fills CHOICE and gives true; Esc writes the abort marker and gives false.
bool SecondWin(NscrChoice &choice, bool show_altpin);
