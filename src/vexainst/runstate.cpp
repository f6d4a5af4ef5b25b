#include "vexainst/runstate.h"

RunState run;
