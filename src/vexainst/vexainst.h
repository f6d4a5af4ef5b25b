// Entry points shared by the dialogue and the package build of vexainst.
#pragma once

// The board screen and the screens behind it (the -e dialogue).
void run_dialogue();
// Merges the families, builds and installs the driver package; 1 when done.
int Install();
