// What the removal program may hand to the shell from the files it reads
// (port monitor lines, printer names), the patterns it lists services with,
// and which drivers and families a removal takes along. No screen, no shell.
#pragma once
#include <istream>
#include <string>
#include <vector>

#include "config/families.h"

// The families the options select, in the order given; the last option's
// family gives the texts.
struct Selection {
    std::vector<const Family *> families;
    const Family *named = nullptr;
    bool has(const Family *f) const;
};
void select_option(Selection &s, char option);
// The main window's title follows the first selected of vexa, pczk, corv, wavx.
const Family *window_family(const Selection &s);
// No family outside the selection keeps its marker (MARKED: per entry of
// families()): the driver then goes for good.
bool is_last_family(const Selection &s, const std::vector<bool> &marked);

// Port monitor and service tags longer than this are not taken.
constexpr size_t PM_TAG_MAX = 19;
// Printer names as the printer administration takes them.
constexpr size_t PRINTER_NAME_MAX = 14;

enum class PmLine {
    Ok,
    Short,     // fewer than six words
    LongWord,  // a tag longer than PM_TAG_MAX
    Unsafe,    // a tag with a character outside the safe set
};
struct PmService {
    std::string pmtag;
    std::string svctag;
};
// One line of the listing: the first word is the port monitor tag, the
// third the service tag.
PmLine parse_pm_line(const std::string &line, PmService &out);
// Letters, digits, '_', '.' and '-', not starting with '-' or '.'.
bool safe_tag(const std::string &word);
std::string pm_remove_command(const PmService &s);

// The listing of the vexa family's services for the port ID letters of its
// concentrators and modules; empty when there are none (a bracket without
// letters would take the machine's own ports).
std::string vexa_pm_listing(const std::string &letters);
// The distinct letters a-z of the tree's concentrators and modules, in order.
std::string tree_unit_letters();

// Printer file: groups of seven lines, the fourth holding "name,".
struct PrinterFile {
    bool broken = false;               // not whole groups: nothing taken
    std::vector<std::string> names;    // to remove
    std::vector<std::string> refused;  // names outside the safe set
};
PrinterFile read_printer_file(std::istream &in);
// Letters, digits and '_', at most PRINTER_NAME_MAX.
bool safe_printer_name(const std::string &name);
std::string lpadmin_remove_command(const std::string &name);
// Whether the file of /etc/nurv/vexa named NAME holds printers of family F.
bool printer_file_of(const std::string &name, const Family &f);

// The screen multiplexer may be taken out unless it is installed and
// another serial driver still uses it.
bool nscr_may_go(bool nscr_installed, bool other_serial_driver, bool last_family);
