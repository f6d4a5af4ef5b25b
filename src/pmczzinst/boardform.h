// The board form of pmczzinst: one page per board record (count, board,
// type, I/O port, memory window, port ranges), edited in place and saved
// into the records when the dialogue is accepted.
#pragma once
#include <string>

#include "pmczzinst/families.h"
#include "pmczzinst/runflags.h"

// The texts of the four port-range fields of a board (numbered from 1).
struct PmRanges {
    std::string tty, modem, print, print_modem;
};
PmRanges pm_port_ranges(const PmFamily &family, int board, int ports, const char *print_prefix);

// Builds the form from the records (a file without boards gets one) and
// runs it; true when F5 finished it. Esc, q and Q write the abort marker
// and end the program with status 1.
bool run_board_form(const PmFlags &flags, const PmFamily &family);
// Off the screen while the second screen runs.
void hide_board_form();
// Every page's type, ports, I/O and memory into its board record.
void save_board_form();
// The number of boards the form holds.
int board_form_boards();
