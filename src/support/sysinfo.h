// Machine queries.
#pragma once

// The i386 system-information call (sysi86, command 94): 0 or 1 for an
// AT bus, 2 for MicroChannel; -1 where the call does not exist.
int bus_query();

// "uname -r" prints 4.2MP: the multiprocessor release, whose kernel
// package files take the version-2 form.
bool release_is_mp();
