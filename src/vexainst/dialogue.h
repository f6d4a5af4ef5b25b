// The vexa dialogue: the address checks, key legends and the board screen;
// the tree edits it makes are in vexainst/edits.h.
#pragma once
#include "support/shell.h"
#include "support/sysinfo.h"
#include <curses.h>

#include <functional>
#include <string>
#include <vector>

#include "config/vexa.h"
#include "support/ui/outcome.h"
#include "vexainst/edits.h"

// --------------------------------------------------------- address checks
// The address figures idcheck gets: I/O from the first figure 1-9 on (empty:
// nothing to check); memory from the first hexadecimal letter on with the
// end of its 32 KB window (false: nothing to check).
bool mem_check_range(const char *text, std::string &low, std::string &high);
// The conflicting driver idcheck names, "" for none (or for vexa itself).
std::string idcheck_io_owner(const char *text, const CommandRunner &runner = sh_first_line);
std::string idcheck_mem_owner(const char *text, const CommandRunner &runner = sh_first_line);
// With their warning windows: 1 after a warning, 0 otherwise.
int ChkIoAddr(const char *text);
int ChkMemAddr(const char *text);
void SameIoMsg(int other, int self, const char *text);
// Runner the two checks use (tests of the screens keep the default).
void set_idcheck_runner(const CommandRunner &runner);

// ------------------------------------------------------------- key legends
enum class Legend {
    BoardLast,  // board screen, one board / last board
    BoardMore,  // board screen, more boards follow
    Options,    // screen-multiplexer and altpin screen
    LineOrModule,
    LineOrModuleNoF5,
    LineMore,  // line screen with a further line
    IdSelect,  // screen with ID selection
    IdSelectNoF5,
    IdSelectMore,
    Blank,
    IdSelection,  // the ID selection screen itself
    PickList,
};
// Writes the legend's two rows on the background's last two rows; rows the
// screen does not have are skipped. Nothing is sent when the legend shown is
// already this one.
void show_legend(Legend kind);
// The help pager wrote over the legend rows: the next show_legend redraws.
void legend_invalidate();
// The two rows of a legend (80 columns each).
const char *legend_upper(Legend kind);
const char *legend_lower(Legend kind);

// ------------------------------------------------------------ board screen
// Builds (or rebuilds) the board screen from the tree for run.board_count
// boards; non-zero when its window cannot be made.
int build_board_screen();
// Shows the legend, posts the form on the first editable field, refreshes.
void show_board_screen();
// The board screen's keys until it is left (Abort) or the dialogue is done.
ui::Outcome run_board_screen();
// Reads the screen's fields.
BoardScreenValues board_screen_values();
void hide_board_screen();

// Hooks behind the board screen. open_board_subscreen opens the line,
// concentrator or module screen of `board` as the tree describes it and
// returns 1 when the user came back, 0 when the driver was installed from it.
// show_board_diagram shows the setting diagram.
int open_board_subscreen(int board);
void show_board_diagram(int board);
