// The screens behind F5 of the board screen: lines and concentrators,
// concentrators with their EBI modules, Zvm modules, port ID selection and
// the screen-multiplexer/altpin options; and the tree edits they make.
//
// The tree edits and the rules (speed codes, limits, units) take the
// screens' values as arguments, so they run without a terminal.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "config/vexa.h"
#include "support/nscr/options.h"

namespace lines {

using List = const char *const *;  // nullptr-terminated choice list

// ------------------------------------------------------- choice lists
List conc_count_list();         // "0" .. "8"
List cable_list(bool gridlet);  // 13 wide
// Speeds offered on a cable (trailing blanks ignored; an unknown cable is
// taken as 8W/Direct). 6 wide.
List speed_list(const std::string &cable, bool vexz);
const char *default_speed(const std::string &cable, bool vexz);
List conc_model_list(bool vexz);  // 10 wide
List ebi_list();                  // "None      " and the PORTS models
List zvm_module_list();
int list_size(List list);
// Index of the text in the list (trailing blanks ignored), -1 when absent.
int list_index(List list, const std::string &text);
// The choice after `text`; the first one when the text is not in the list.
std::string next_choice(List list, const std::string &text);
std::string trim(const std::string &s);
std::string pad(const std::string &s, size_t width);

// ------------------------------------------------------- speed codes
struct SpeedCode {
    int line;  // the line's speed code
    int link;  // the concentrators' link code
};
// Codes of a connection and speed text (blanks ignored); texts not in the
// connection's table give its not-found codes.
SpeedCode speed_code(const std::string &connect, const std::string &speed, bool vexz);
// Speed text (6 wide) shown for a stored code; six blanks for an unknown one.
std::string speed_text(int code);
// What a line screen shows for a stored line (nullptr: no line record).
std::string line_speed_text(const NODE *line, bool vexz);
std::string line_cable_text(const NODE *line);  // 13 wide, "8W/Direct" when none
bool is_modem_cable(const std::string &cable);
// Speeds at which K/HUB concentrators cannot run.
bool khub_refused_speed(const std::string &speed);

// --------------------------------------------------- concentrator limits
enum class LineScreen { Basic, Custom };
// Most concentrators on both lines of the board (Basic: K/Z and Gridlet 14
// once any board has DIM modules).
int conc_limit(LineScreen screen, int brdtype);
// EBI modules of a concentrator board (both lines).
int board_ebi_count(const NODE *board);
struct CountCheck {
    int value;       // what the field keeps
    bool corrected;  // beep and explain
};
// The concentrator-count rule: `others` is the other line's count (plus
// the board's EBI modules where they count).
CountCheck check_conc_count(int value, int others, int limit);

// ----------------------------------------------------- saving into the tree
struct LineSetting {
    std::string cable;  // as on the screen (blanks ignored)
    std::string speed;
    int conc = 0;
};
struct ConcSetting {
    std::string model;                 // "VEX/HUB-16", "K/HUB-16  ", "K/HUB-8   "
    std::vector<std::string> modules;  // up to three module choices
};

// Shown when a save hands out an exhausted letter (it is used all the same).
// The default beeps and shows the help page when the screen is up.
using LetterNotice = std::function<void(char)>;
void set_letter_notice(LetterNotice notice);  // empty: the default
void letter_notice(char letter);
// The default: a beep and the help page, when the screen is up.
void letter_notice_on_screen(char letter);

void SaveBasic(int board, bool kzkind, int n1, int n2);
void SaveKzCustom(int board, const LineSetting line[2]);
void SaveVexCustom(int board, const LineSetting line[2]);
// `concs`: every concentrator of the board in screen (= tree) order.
void SaveVexLineInfo(int board, const std::vector<ConcSetting> &concs);
// The port count a concentrator model gives the concentrator at `index`
// (counted over the board) at once.
void SetConcModelPorts(int board, int index, const std::string &model);
// Zvm: one text per module; the module count is the vector's size.
void SaveZvm(int board, const std::vector<std::string> &modules);
void UpdateZvmKinds(int board, const std::vector<std::string> &modules);
// Brings the Zvm board's module records to `count` on entry of its screen.
void ZvmBringToCount(int board, int count);
// Module text for a module record (Zvm and EBI modules alike); `none` is
// what a record of no known size shows.
std::string module_text(const NODE *m, const char *none);
std::string conc_model_text(const NODE *c);

// ----------------------------------------------------- port ID letters
// Units (concentrators and modules) of a board, in tree order.
std::vector<NODE *> board_units(int board);
// Letters of the ID screen's fields, in order, into the board's units.
void StoreLetters(int board, const std::vector<char> &letters);
// The pool letter after `letter` for a Space press; the first pool letter
// when it is not in the pool.
char step_letter(char letter);

// ----------------------------------------------------- options screen
struct NscrOptions {
    std::string install;  // "Yes" or "No "
    std::string devices;  // one of the device-count choices
    std::string altpin;   // "Off" or "On "
};
// Starting values from the two files (paths for tests) and the tree.
NscrOptions read_nscr_options(const char *install_file, const char *count_file);
// Writes both files, sets the install flag and count, and every altpin
// setting of the tree.
void save_nscr_options(const NscrOptions &o, const char *install_file, const char *count_file);
// 1 when any altpin setting of the tree is on.
int tree_altpin();
// What the options screen chose: the flag and count the build reads, every
// altpin setting of the tree.
void keep_nscr_choice(const NscrChoice &c);

// ------------------------------------------------------------ screens
// Return 1 (back to the caller), 0 (the driver has been installed); the
// concentrator screen also 2 (ESC).
enum class Variant { VexZ, KZ, Gridlet };
int BasicConf(int board, Variant v);
int VexCustom(int board);
int KzCustom(int board, bool gridlet);
int ConcScreen(int board);
int ZvmConf(int board, int modules);
void ManualId(int board);
void ZvmManualId(int board);
int NscrConf();
// Options screen, multiplexer and driver installation; 0 when the driver
// was installed (the caller returns 0), 1 to stay on the calling screen.
int finish_sequence();
// The letter chosen in the pick-list beside (row, col); `current` when left.
char letter_picklist(char current, int row, int col);

// Things the finishing sequence runs; tests of the screens replace them.
struct Installers {
    std::function<int()> nscr;    // multiplexer: 0 installed
    std::function<int()> driver;  // driver: non-zero installed
};
void set_installers(const Installers &i);

}  // namespace lines

// The screen F5 on the board screen opens for the board, chosen by the
// board record as the board screen stored it: Zvm boards the module screen
// for nmod[0] modules; concentrator boards the Basic or custom line screen
// by `method`. 1: back to the board screen; 0: the driver was installed.
int open_line_screens(NODE *board, int board_ordinal);
