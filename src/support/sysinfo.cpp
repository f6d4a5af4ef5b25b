#include "support/sysinfo.h"

#include <string>

#include "support/shell.h"

int bus_query()
{
#if defined(__i386__) && defined(__svr4__)
    extern int sysi86(int, ...);
    return sysi86(94, 0, 0);
#else
    return -1;  // not supported: callers fall back to uname
#endif
}

bool release_is_mp()
{
    std::string release;
    return sh_first_line("uname -r", release) && release == "4.2MP";
}
