// Machine queries.
#pragma once

// The i386 system-information call (sysi86, command 94): 0 or 1 for an
// AT bus, 2 for MicroChannel; -1 where the call does not exist.
int bus_query();
