// The vexa driver's address checks: idcheck asked about the board's I/O
// port and memory window, and duplicates between the boards of the dialogue.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/idcheck.h"
#include "vexainst/dialogue.h"

namespace {
// The command runner that ChkIoAddr and ChkMemAddr use; sh_first_line unless set_idcheck_runner
// replaced it.
CommandRunner idcheck_runner = sh_first_line;
}  // namespace

void set_idcheck_runner(const CommandRunner &runner)
{
    // An empty runner restores the default rather than leaving no runner at all.
    idcheck_runner = runner ? runner : CommandRunner(sh_first_line);
}

bool mem_check_range(const char *text, std::string &low, std::string &high)
{
    low = mem_check_low(text);
    if (low.empty())
        return false;
    size_t n = low.size();
    // Traced: a low of "D0000" gives "0D7FFF", and "C8000", whose second character is '8', gives
    // "0CFFFF". An 8-character low such as "F1000000" gives "0F1007FFF".
    if (n <= 5) {
        high = std::string("0") + low[0] + (n > 1 && low[1] == '8' ? "FFFF" : "7FFF");
    } else if (n == 8) {
        high = "0" + low.substr(0, 4) + "7FFF";
    } else {
        // The text rule gives no 32 KB window here: start + 0x7FFF.
        unsigned long start = strtoul(low.c_str(), nullptr, 16);
        char buf[24];
        snprintf(buf, sizeof buf, "0%lX", start + 0x7FFFUL);
        high = buf;
    }
    return true;
}

std::string idcheck_io_owner(const char *text, const CommandRunner &runner)
{
    return idcheck_io_owner(io_check_address(text), {"vexa"}, runner);
}

std::string idcheck_mem_owner(const char *text, const CommandRunner &runner)
{
    std::string low, high;
    if (!mem_check_range(text, low, high))
        return "";
    return idcheck_mem_owner(low, high, {"vexa"}, runner);
}

int ChkIoAddr(const char *text)
{
    std::string who = idcheck_io_owner(text, idcheck_runner);
    if (who.empty())
        return 0;
    io_conflict_warning(who, text, "Error return from newwin in ChkIoAddr.");
    return 1;
}

int ChkMemAddr(const char *text)
{
    // A nonempty owner means mem_check_range already succeeded for this text, so the second call
    // below yields the same high address for the warning.
    std::string who = idcheck_mem_owner(text, idcheck_runner);
    if (who.empty())
        return 0;
    std::string low, high;
    // The range is worked out again only to pass the upper end to the warning.
    mem_check_range(text, low, high);
    mem_conflict_warning(who, text, high, "Error return from newwin in ChkMemAddr.");
    return 1;
}

void SameIoMsg(int other, int self, const char *text)
{
    same_io_warning(other, self, text, "Error return from newwin in SameIoMsg.");
}
