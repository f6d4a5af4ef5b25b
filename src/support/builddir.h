// The run's private build directory: where the driver packages are put
// together, the tools' logs are read back and the boot scripts wait to be
// installed. Made by root in /tmp with mode 0700 and a name nobody can
// guess, so that no other user can put a file into a package; removed when
// the program ends.
#pragma once
#include <string>

// The directory, made on first use. When it cannot be made the program ends
// with status 1 and the reason.
const std::string &build_dir();
// NAME inside build_dir().
std::string build_path(const char *name);
// CMD with /tmp, where the package files and logs would be, replaced by
// build_dir(): "cd /tmp;" becomes "cd DIR;", "/tmp/NAME" becomes "DIR/NAME".
// Everything else of the command stays as it is.
std::string in_build_dir(const std::string &cmd);
// The same with DIR in place of the build directory.
std::string with_tmp_as(const std::string &cmd, const std::string &dir);
// Removes the directory and what is in it; nothing when there is none or it
// belongs to the process that started us.
void remove_build_dir();
