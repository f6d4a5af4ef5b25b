// The tree edits of the vexa dialogue: board type names, port ID letters
// and what the board screen stores. They take the screens' values as
// arguments and need no terminal.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "config/vexa.h"
#include "support/shell.h"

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
void set_letter_pool(const std::string &pool);  // tests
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
