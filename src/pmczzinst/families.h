// What pmczzinst knows about its five families and their board types: one
// table of families (option letter, file, choice lists, board limits,
// titles) and one of board types (file word, ports, memory window, fields).
#pragma once
#include <span>
#include <string>
#include <vector>

enum class PmFamilyKey { Pczz, Mczz, Pczk, Wavx, Corv };

// Which of the I/O and memory fields a board type shows on its page.
enum class PmFields {
    Both,      // I/O and memory
    NoMemory,  // I/O only
    Neither,   // no address at all (PCI, Zp)
    McOnly,    // MicroChannel board: both hidden with -m, memory "0x00"
};

// Memory windows a type can be set to.
enum class PmMemList { None, K8, K64Pc, K32, K16, K32Wavelet, K64Wavelet };

struct PmBoardType {
    int code;          // stored in the board record
    const char *word;  // configuration file word, also the name the form shows
    int ports;
    PmFamilyKey family;  // the family whose file holds it
    PmMemList memory;
    PmFields fields;
    const char *misplaced;  // reader's message for the word outside a board
};

struct PmFamily {
    PmFamilyKey key;
    const char *name;                            // "pczz", "mczz", "pczk", "wavx", "corv"
    char option;                                 // selecting option letter; 0 for mczz (no letter)
    const char *conf;                            // configuration file
    std::span<const char *const> types;          // board type choices
    std::span<const char *const> mc_types;       // choices while the board is a MicroChannel one
    std::span<const char *const> io_list;        // I/O address choices
    std::span<const char *const> io_candidates;  // addresses new boards take, in order
    int max_boards;
    const char *title_install;  // with -i
    const char *title_change;   // without
    const char *default_type;   // type of a new board (without -m)
    // Port range prefixes: tty and modem, print, print with modem; nullptr
    // for the corv family, whose ranges have their own formats.
    const char *tty_prefix;
    const char *print_prefix;
    const char *print_modem_prefix;
    int board_char_offset;  // board character is '0' + board number + this
    const char *memaddr_help;
};

std::span<const PmFamily> pm_families();
const PmFamily &pm_family(PmFamilyKey key);

// The family the options select: -p, -r, -s, -a in that order, else mczz.
const PmFamily &pm_family_for(bool p, bool r, bool s, bool a);

// Board types in the order of the file's keyword table.
std::span<const PmBoardType> pm_board_types();
const PmBoardType *pm_board_type(int code);
// By file word; blanks that pad a form field are ignored.
const PmBoardType *pm_board_type(const char *word);
// Port count of a type name; 0 for a name the table does not know.
int pm_type_ports(const char *word);

// The addresses of a memory list, "0x" and six upper-case figures each.
std::vector<std::string> pm_memory_list(PmMemList list);
