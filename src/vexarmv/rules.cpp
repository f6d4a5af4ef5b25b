/*
 * Decides which families the command-line options select and builds the shell commands that remove
 * port monitor services and printers, with the checks on words read from files. pm_remove_command
 * and lpadmin_remove_command put their words into the command line unquoted. So tags should come
 * from a PmService that parse_pm_line filled with PmLine::Ok, which has passed safe_tag, and
 * printer names from PrinterFile::names, which have passed safe_printer_name. Nothing here draws
 * on the screen or runs a command.
 */
#include "vexarmv/rules.h"

#include <cstring>
#include <sstream>

#include "config/vexa.h"

namespace {
// Only the first character is held to letters, digits and '_'; '.' and '-' are accepted after it,
// so "a-b" passes and "-ab" does not.
bool tag_char(char c, bool first)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
        return true;
    return !first && (c == '.' || c == '-');
}

std::string trimmed(const std::string &s)
{
    // Only blanks, tabs and carriage returns are cut; an all-blank line gives the empty string,
    // which read_printer_file skips as the unused slot.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
}  // namespace

bool Selection::has(const Family *f) const
{
    for (const Family *s : families)
        if (s == f)
            return true;
    return false;
}

void select_option(Selection &s, char option)
{
    const Family *f = family_by_option(option);
    // Letters that name no family change nothing, not even named.
    if (!f)
        return;
    // named follows every valid option, repeats included, while families keeps each family once,
    // in the order of its first option.
    s.named = f;
    if (!s.has(f))
        s.families.push_back(f);
}

const Family *window_family(const Selection &s)
{
    // The order here is fixed and does not follow the options: with both corv and vexa selected
    // the vexa family wins. If none of the four is selected, the result is nullptr.
    for (const char *key : {"vexa", "pczk", "corv", "wavx"})
        if (const Family *f = family_by_key(key); s.has(f))
            return f;
    return nullptr;
}

bool is_last_family(const Selection &s, const std::vector<bool> &marked)
{
    // The loop stops at the shorter of families() and MARKED, so families past the end of MARKED
    // count as unmarked, and an empty MARKED always gives true.
    for (size_t i = 0; i < families().size() && i < marked.size(); i++)
        if (marked[i] && !s.has(&families()[i]))
            return false;
    return true;
}

bool safe_tag(const std::string &word)
{
    // With PM_TAG_MAX at 19, a 19-character tag is taken and a 20-character one is refused.
    if (word.empty() || word.size() > PM_TAG_MAX)
        return false;
    for (size_t i = 0; i < word.size(); i++)
        if (!tag_char(word[i], i == 0))
            return false;
    return true;
}

PmLine parse_pm_line(const std::string &line, PmService &out)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    // Reading stops after six words, so anything further on the line is ignored; a line with fewer
    // words leaves OUT untouched.
    while (words.size() < 6 && in >> w)
        words.push_back(w);
    if (words.size() < 6)
        return PmLine::Short;
    // Length is tested before the characters, so an overlong word that also holds unsafe
    // characters reports LongWord; OUT is written only on Ok.
    if (words[0].size() > PM_TAG_MAX || words[2].size() > PM_TAG_MAX)
        return PmLine::LongWord;
    if (!safe_tag(words[0]) || !safe_tag(words[2]))
        return PmLine::Unsafe;
    out.pmtag = words[0];
    out.svctag = words[2];
    return PmLine::Ok;
}

std::string pm_remove_command(const PmService &s)
{
    return "/usr/sbin/pmadm -r -p " + s.pmtag + " -s " + s.svctag + " >/dev/null";
}

std::string vexa_pm_listing(const std::string &letters)
{
    if (letters.empty())
        return "";
    // The letters form a grep bracket class: with "ab", /dev/term/a01m and /dev/term/b12s match
    // and c01m does not. Each call overwrites /tmp/remlist.vexa.
    return "/usr/sbin/pmadm -l | grep '/dev/term/[" + letters + "][0-9][0-9][ms]' >/tmp/remlist.vexa";
}

std::string tree_unit_letters()
{
    std::string letters;
    for (const NODE *u : const_all_units()) {
        if (!unit_has_id(u))
            continue;
        char c = unit_id(u);
        // Letters outside a-z are skipped, and each letter is kept once at its first place: ids a,
        // b, a and C give "ab".
        if (c >= 'a' && c <= 'z' && letters.find(c) == std::string::npos)
            letters += c;
    }
    return letters;
}

bool safe_printer_name(const std::string &name)
{
    if (name.empty() || name.size() > PRINTER_NAME_MAX)
        return false;
    // tag_char is asked as for a first character every time, so '.' and '-' are refused anywhere
    // in a printer name.
    for (char c : name)
        if (!tag_char(c, true))
            return false;
    return true;
}

PrinterFile read_printer_file(std::istream &in)
{
    PrinterFile f;
    std::vector<std::string> fourth;
    std::string line;
    size_t n = 0;
    while (std::getline(in, line)) {
        if (n % 7 == 3)
            fourth.push_back(line);
        n++;
    }
    // A group cut short means the lines are out of step: the fourth line of
    // a group may then be anything, so no name of the file is trusted.
    if (n % 7 != 0) {
        f.broken = true;
        return f;
    }
    for (const std::string &l : fourth) {
        size_t comma = l.find(',');
        // A fourth line without a comma is neither taken nor refused; it is dropped silently.
        if (comma == std::string::npos)
            continue;
        std::string name = trimmed(l.substr(0, comma));
        if (name.empty())
            continue;  // the unused slot, eight blanks
        (safe_printer_name(name) ? f.names : f.refused).push_back(name);
    }
    return f;
}

std::string lpadmin_remove_command(const std::string &name)
{
    // The redirections apply in order: standard error goes where standard output pointed before,
    // the caller's output, and only standard output is discarded.
    return "/usr/lib/lpadmin -x " + name + " 2>&1 >/dev/null";
}

bool printer_file_of(const std::string &name, const Family &f)
{
    if (name.find("prnt") == std::string::npos)
        return false;
    // A family with a printer tag claims any "prnt" file naming that tag; a family without one
    // takes only the "prnt" files that no tagged family names.
    if (f.printer_tag)
        return name.find(f.printer_tag) != std::string::npos;
    for (const Family &other : families())
        if (other.printer_tag && name.find(other.printer_tag) != std::string::npos)
            return false;
    return true;
}

bool nscr_may_go(bool nscr_installed, bool other_serial_driver, bool last_family)
{
    // Equivalent to !nscr_installed || (!other_serial_driver && last_family): a multiplexer that
    // is not installed may always go, and an installed one only when no other serial driver
    // remains and this removal takes the last family.
    return !(nscr_installed && (other_serial_driver || !last_family));
}
