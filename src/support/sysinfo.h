// Machine queries.
#pragma once
#include <string>

// The i386 system-information call (sysi86, command 94): 0 or 1 for an
// AT bus, 2 for MicroChannel; -1 where the call does not exist.
int bus_query();

// Runs a shell command and gives the first line it prints, without its
// newline (empty when it prints nothing); false when it cannot be started.
bool command_first_line(const std::string &cmd, std::string &line);
