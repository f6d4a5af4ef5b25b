// Address conflicts with the drivers the kernel configuration already has
// (idcheck), and the warning windows that report them and duplicate
// addresses between the boards of a dialogue.
#pragma once
#include <initializer_list>
#include <string>

#include "support/shell.h"

// The I/O address text idcheck gets: from the first figure 1-9 on, trailing
// blanks dropped ("0x324" -> "324"); empty when there is none.
std::string io_check_address(const char *text);

// The low end of a memory window idcheck gets: from the first hexadecimal
// letter A-F on (either case), trailing blanks dropped ("0x0D0000" ->
// "D0000"); empty when there is none.
std::string mem_check_low(const char *text);

// The driver idcheck names for the I/O address or memory range, "" when
// none does or when it is one of OWN (the program's own drivers).
std::string idcheck_io_owner(
    const std::string &address, std::initializer_list<const char *> own, const CommandRunner &runner = sh_first_line);
std::string idcheck_mem_owner(const std::string &low, const std::string &high, std::initializer_list<const char *> own,
    const CommandRunner &runner = sh_first_line);

// The warnings: beep, a boxed window, one key, gone. A window that cannot be
// made ends the program with FATAL and the program name.
void io_conflict_warning(const std::string &driver, const char *address, const char *fatal);
void mem_conflict_warning(const std::string &driver, const char *address, const std::string &high, const char *fatal);
// Boards are counted from 0; the window names them from 1.
void same_io_warning(int other, int self, const char *address, const char *fatal);
