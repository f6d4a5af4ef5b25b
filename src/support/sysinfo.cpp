#include "support/sysinfo.h"

#include <cstdio>
#include <cstring>

int bus_query()
{
#if defined(__i386__) && defined(__svr4__)
    extern int sysi86(int, ...);
    return sysi86(94, 0, 0);
#else
    return -1;  // not supported: callers fall back to uname
#endif
}

bool command_first_line(const std::string &cmd, std::string &line)
{
    line.clear();
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    char buf[100];
    if (fgets(buf, sizeof buf, p)) {
        buf[strcspn(buf, "\n")] = '\0';
        line = buf;
    }
    pclose(p);
    return true;
}
