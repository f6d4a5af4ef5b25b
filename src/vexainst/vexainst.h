// Entry points shared by the dialogue and the package build of vexainst.
#pragma once

// The board screen and the screens behind it (the -e dialogue).
void run_dialogue();
// Merges the families, builds and installs the driver package; 1 when done.
int Install();
// Appends one family's configuration file to the tree; ends the program
// when it cannot be opened (status 1) or does not parse (status 2), with the
// terminal restored and the reader's message shown.
void read_family_file(const char *path);
