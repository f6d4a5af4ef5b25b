// Driver package build and installation.
#include "vexainst/vexainst.h"

int Install()
{
    return 1;
}
