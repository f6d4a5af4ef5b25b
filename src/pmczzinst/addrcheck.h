// pmczzinst's address checks: idcheck asked about a board's I/O port and
// memory window, and the warning about two boards on one I/O port.
#pragma once
#include <string>

#include "pmczzinst/families.h"
#include "support/shell.h"

// The window kind of a type for the memory check: 1 for the 8K boards, 2 for
// the Zk boards, 0 for the others.
int pm_mem_kind(const char *type);
// The range idcheck is asked about: the address from its first figure A-F
// on, and the end of the window of KIND; false when the text has no such
// figure (a MicroChannel "0x00").
bool pm_mem_range(const char *text, int kind, std::string &low, std::string &high);
// The drivers whose addresses count as the family's own.
std::string pm_io_owner(const PmFamily &family, const char *text, const CommandRunner &runner = sh_first_line);
std::string pm_mem_owner(
    const PmFamily &family, const char *text, int kind, const CommandRunner &runner = sh_first_line);

// True when another driver has the port; the warning has been shown then.
bool ChkIoAddr(const PmFamily &family, const char *text);
// Warns when another driver has the window; never holds the cursor.
void ChkMemAddr(const PmFamily &family, const char *text, int kind);
// Boards counted from 0.
void SameIoMsg(int i, int j, const char *text);
