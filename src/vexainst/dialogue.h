// The vexa dialogue: board type names, port ID letters, the tree edits the
// board screen makes, the address checks, key legends and the board screen.
// The tree edits take the screen's values as arguments, so they run without
// a terminal.
#pragma once
#include "support/sysinfo.h"
#include "support/shell.h"
#include <curses.h>

#include <functional>
#include <string>
#include <vector>

#include "config/vexa.h"
#include "support/ui/outcome.h"

// ------------------------------------------------------------ board types
constexpr int TYPE_FIELD_WIDTH = 23;
// Code of a vexa adapter type text (trailing blanks ignored); 0 for any other.
int board_type_code(const char *text);
// Screen text of a vexa type code (unpadded); nullptr for other codes.
const char *board_type_name(int code);
// A stored address as the null-terminated choice list spells it when the
// numbers agree ("0xd0000" is the list's "0x000D0000"); else the text itself.
std::string address_as_listed(const char *stored, const char *const *list);
inline bool is_kz_type(int t) { return type_is(t, BoardModel::KZ); }
inline bool is_grid_type(int t) { return type_is(t, BoardModel::Gridlet); }
inline bool is_vexz_type(int t) { return type_is(t, BoardModel::VexZ); }
// Boards whose lines carry K/HUB-16 style (kz) concentrators.
inline bool is_kzkind_type(int t) { return is_kz_type(t) || is_grid_type(t); }
inline bool is_conc_board_type(int t) { return type_shaped(t, BoardShape::Concentrators); }

constexpr int SPEED_KZ_BASIC = 14;   // 8W/Direct at 1.2M
constexpr int SPEED_VEX_BASIC = 74;  // 8W/Direct at 10M

// Outside commands: runs `cmd` through a pipe and gives its first output
// line (newline removed, at most `max` bytes read); false when it could not
// be started.
using CommandRunner = std::function<bool(const std::string &cmd, std::string &line)>;

// --------------------------------------------------------- port ID letters
// Builds the pool once: the letters a-z without p for which
// "ls /dev/tty%s[0-9][0-9]" finds no node. A letter whose command cannot be
// started is left out ("err" on standard error).
void build_letter_pool(const CommandRunner &runner = sh_first_line);
const std::string &letter_pool();
void set_letter_pool(const std::string &pool);   // tests
// Units (concentrators, modules) of the whole tree carrying the letter.
int letter_use_count(char letter);
char next_free_letter();
bool letter_exhausted(char letter);
int letter_position(char letter);
// The pool letter after `letter`, wrapping to the first; the first pool
// letter when `letter` is not in the pool.
char pool_letter_after(char letter);

// ------------------------------------------------------ board screen store
// What one board page of the screen holds (texts as in the fields; empty
// for a field the page does not have).
struct BoardPage {
    std::string type, io, mem, method, modules;
};
struct BoardScreenValues {
    int count = 0;                 // "Total number of boards" field
    std::vector<BoardPage> pages;  // one per board, in tree order
};

// Brings the boards up to the screen: types, addresses, structure.
void SaveBrdConf(const BoardScreenValues &v);
// Appends `count` boards like the last one; returns how many were added.
int Add_Nodes(int count);
// Keeps the first `keep` boards, removes every later one with its members.
void RemoveBoards(int keep);
void MarkConfigured(int board);
int UnconfiguredCount();
void SetDimSetting(const char *text);
int DimCount();
// Automatic port IDs: every unit of the tree in order from the first pool
// letter; or only the units of one board, from the first pool letter.
void AssignIdsAll();
void AssignIdsBoard(int board);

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
    BoardLast,          // board screen, one board / last board
    BoardMore,          // board screen, more boards follow
    Options,            // screen-multiplexer and altpin screen
    LineOrModule,
    LineOrModuleNoF5,
    LineMore,           // line screen with a further line
    IdSelect,           // screen with ID selection
    IdSelectNoF5,
    IdSelectMore,
    Blank,
    IdSelection,        // the ID selection screen itself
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
