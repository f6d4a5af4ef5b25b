// The -e dialogue: the board screen and what follows from it.
#include "vexainst/vexainst.h"

void run_dialogue()
{
}
