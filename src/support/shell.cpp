// Commands, /tmp files and whole-file replacement.
#include "support/shell.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <curses.h>

#include "support/terminal.h"

namespace {
// Every path that write_atomic or copy_atomic failed on during this run, in order, with its
// strerror text; failed_writes returns it.
std::vector<std::string> failures;

void note_failure(const char *path, int e) { failures.push_back(std::string(path) + ": " + strerror(e)); }

// The message went under the curses screen: repaint it all on the next update.
void after_report()
{
    if (screen_active)
        clearok(curscr, TRUE);
}

void report(const char *path)
{
    // perror can change errno, so errno is saved and restored for callers that still read it.
    int e = errno;
    perror(path);
    errno = e;
    after_report();
}

// /bin/sh -c CMD with the child's output on /dev/null; the parent waits as
// system() does.
int run_hidden(const char *cmd)
{
    // As system() does, the parent blocks SIGCHLD and ignores SIGQUIT during the wait; the child
    // restores both before exec, so the command starts with the caller's settings.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGCHLD);
    sigprocmask(SIG_BLOCK, &block, &old);
    struct sigaction ign {
    }, old_quit{};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGQUIT, &ign, &old_quit);

    pid_t pid = fork();
    if (pid == 0) {
        sigprocmask(SIG_SETMASK, &old, nullptr);
        sigaction(SIGQUIT, &old_quit, nullptr);
        // Only stdout and stderr go to /dev/null, and stdin is kept; if /dev/null cannot be
        // opened, the output stays where it was.
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
            if (null > 2)
                close(null);
        }
        execl("/bin/sh", "sh", "-c", cmd, static_cast<char *>(nullptr));
        // _exit does not flush the stdio buffers the child shares with the parent; 127 is the
        // status a shell gives for a command it could not run.
        _exit(127);
    }
    int status = -1;
    if (pid > 0) {
        // waitpid is retried after a signal interrupts it; a failed fork or any other wait error
        // returns -1.
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) {
                status = -1;
                break;
            }
        }
    }
    sigaction(SIGQUIT, &old_quit, nullptr);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return status;
}

int open_new(const char *path)
{
    // Unlink, then create with O_EXCL and O_NOFOLLOW, so the result is always a new regular file
    // made here and never a followed link. An unlink error other than ENOENT gives -1 at once, and
    // losing the race three times gives -1 with EEXIST.
    for (int tries = 0; tries < 3; tries++) {
        if (unlink(path) != 0 && errno != ENOENT)
            return -1;
        int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
        // someone put a file there between unlink and open: try again
    }
    errno = EEXIST;
    return -1;
}
}  // namespace

int sh(const char *cmd, Output out)
{
    // Pending stdio output is flushed first so it is not duplicated into the child or printed
    // after the command's own output.
    fflush(stdout);
    fflush(stderr);
    // Output is hidden only while the curses screen is up; otherwise the command runs through
    // system() and writes to the terminal.
    if (out == Output::Hidden && screen_active)
        return run_hidden(cmd);
    return system(cmd);
}

bool sh_first_line(const std::string &cmd, std::string &line)
{
    line.clear();
    fflush(stdout);
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    char buf[100];
    // Only the first line is kept, at most 99 characters; true means the command started, whatever
    // its exit status.
    if (fgets(buf, sizeof buf, p)) {
        buf[strcspn(buf, "\n")] = '\0';
        line = buf;
    }
    pclose(p);
    return true;
}

bool tmp_prepare(const char *path)
{
    int fd = open_new(path);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

bool tmp_reserve(const char *path)
{
    if (tmp_prepare(path))
        return true;
    report(path);
    return false;
}

FILE *tmp_create(const char *path)
{
    int fd = open_new(path);
    if (fd < 0)
        return nullptr;
    FILE *f = fdopen(fd, "w");
    // If fdopen fails, the descriptor is closed with errno kept, and the empty file stays in
    // place.
    if (!f) {
        int e = errno;
        close(fd);
        errno = e;
    }
    return f;
}

FILE *tmp_create_reported(const char *path)
{
    FILE *f = tmp_create(path);
    if (!f)
        report(path);
    return f;
}

bool tmp_clear_target(const char *path)
{
    struct stat st;
    // lstat does not follow a symlink, so a link to a directory is simply unlinked; only a real
    // directory blocks.
    if (lstat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        report(path);
        return false;
    }
    unlink(path);
    return true;
}

bool tmp_write(const char *path, const std::function<void(FILE *)> &fill)
{
    FILE *f = tmp_create_reported(path);
    if (!f)
        return false;
    fill(f);
    // The first failure's error is kept: a close failure replaces it only when the flush had
    // succeeded.
    bool ok = fflush(f) == 0 && !ferror(f);
    int e = errno;
    if (fclose(f) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        errno = e;
        report(path);
    }
    return ok;
}

bool write_atomic(const char *path, const std::function<bool(FILE *)> &fill)
{
    // The new file sits beside PATH (e.g. /etc/x becomes /etc/x.new), so the rename stays in one
    // directory and replaces PATH in one step.
    std::string fresh = std::string(path) + ".new";
    unlink(fresh.c_str());
    int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        note_failure(path, errno);
        report(path);
        return false;
    }
    // The new file keeps the old one's permissions.
    struct stat st;
    // When there is no old file, the new one keeps mode 0644 as reduced by the umask.
    if (stat(path, &st) == 0)
        fchmod(fd, st.st_mode & 07777);
    FILE *f = fdopen(fd, "w");
    if (!f) {
        int e = errno;
        close(fd);
        unlink(fresh.c_str());
        note_failure(path, e);
        errno = e;
        report(path);
        return false;
    }
    // errno is cleared so that a fill returning false without setting it is reported as EIO rather
    // than with a stale error.
    errno = 0;
    bool ok = fill(f);
    if (!ok && errno == 0)
        errno = EIO;
    // fsync runs before the rename so the new contents are on disk before they take the old file's
    // place.
    ok = ok && fflush(f) == 0 && !ferror(f) && fsync(fileno(f)) == 0;
    int e = errno;
    if (fclose(f) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && rename(fresh.c_str(), path) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        unlink(fresh.c_str());
        note_failure(path, e);
        errno = e;
        report(path);
    }
    return ok;
}

bool copy_atomic(const char *from, const char *to)
{
    FILE *in = fopen(from, "r");
    if (!in) {
        note_failure(to, errno);
        report(from);
        return false;
    }
    // The input is read in 8 KiB pieces; a short write or a read error makes the fill give up,
    // which leaves TO as it was. The input stream is closed whatever the result.
    bool ok = write_atomic(to, [in](FILE *out) {
        char buf[8192];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, in)) > 0)
            if (fwrite(buf, 1, n, out) != n)
                return false;
        return !ferror(in);
    });
    fclose(in);
    return ok;
}

const std::vector<std::string> &failed_writes() { return failures; }
