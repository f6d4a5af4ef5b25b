#include "support/runlock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The package directory itself: the lock leaves no file behind.
constexpr const char *LOCK_FILE = "/etc/nurv";
constexpr const char *LOCK_ENV = "NURV_RUN_LOCK";

// The descriptor our parent passed on, if it is still the lock file.
bool inherited()
{
    const char *v = getenv(LOCK_ENV);
    if (!v || !*v)
        return false;
    char *end = nullptr;
    long fd = strtol(v, &end, 10);
    if (*end || fd < 0 || fd > 1024)
        return false;
    struct stat held, file;
    return fstat(static_cast<int>(fd), &held) == 0 && stat(LOCK_FILE, &file) == 0 && held.st_dev == file.st_dev &&
        held.st_ino == file.st_ino;
}
}  // namespace

bool take_run_lock(const char *&why)
{
    if (inherited())
        return true;
    int fd = open(LOCK_FILE, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0)
        return true;  // no package directory yet: nothing another run could share

    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        if (errno != EWOULDBLOCK)
            return true;
        why = "another installation program is running; try again when it has finished";
        return false;
    }
    // Kept open (and passed on to the programs we start) until we end.
    char num[16];
    snprintf(num, sizeof num, "%d", fd);
    setenv(LOCK_ENV, num, 1);
    return true;
}
