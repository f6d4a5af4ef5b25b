// The private build directory.
#include "support/builddir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "support/terminal.h"

namespace {
// Path of the directory made by build_dir; empty before the first call and again after
// remove_build_dir, which makes the next build_dir call make a new directory.
std::string dir;
// Pid of the process that made the directory, 0 until the first one is made; a forked child keeps
// the copied value but has another pid, so its exit removes nothing.
pid_t owner = 0;

void remove_at_exit() { remove_build_dir(); }
}  // namespace

const std::string &build_dir()
{
    if (!dir.empty())
        return dir;
    char name[] = "/tmp/nurvXXXXXX";
    // mkdtemp makes it 0700 and never reuses a name that is there: a
    // directory or link planted in advance cannot be taken for ours.
    if (!mkdtemp(name)) {
        std::string msg = std::string(program_name() ? program_name() : "installer") +
            ": cannot make a build directory in /tmp: " + strerror(errno) + "\n";
        leave_with(msg.c_str(), 1);
    }
    dir = name;
    // The exit handler is registered only on the first make, so a directory made again after
    // remove_build_dir does not add a second handler.
    if (owner == 0)
        atexit(remove_at_exit);
    owner = getpid();
    return dir;
}

std::string build_path(const char *name) { return build_dir() + "/" + name; }

std::string in_build_dir(const std::string &cmd) { return with_tmp_as(cmd, build_dir()); }

std::string with_tmp_as(const std::string &cmd, const std::string &dir)
{
    std::string out;
    size_t i = 0;
    while (i < cmd.size()) {
        size_t at = cmd.find("/tmp", i);
        if (at == std::string::npos) {
            out.append(cmd, i, std::string::npos);
            break;
        }
        out.append(cmd, i, at - i);
        // A match at the very start or end of CMD counts as bounded by a blank: "cd /tmp;x"
        // (before ' ', after ';') and "ls /tmp" are rewritten, "/tmpfile" (after 'f') and
        // "a/tmp/x" (before '/') are kept.
        const char before = at == 0 ? ' ' : cmd[at - 1];
        const char after = at + 4 < cmd.size() ? cmd[at + 4] : ' ';
        const bool word_start = before == ' ' || before == '>' || before == ';' || before == '<';
        const bool word_end = after == '/' || after == ';' || after == ' ';
        out += word_start && word_end ? dir : "/tmp";
        // Skips the four characters of "/tmp" whether or not they were replaced.
        i = at + 4;
    }
    return out;
}

void remove_build_dir()
{
    // Nothing to do when no directory was made, or in a process other than the one that made it.
    if (dir.empty() || owner != getpid())
        return;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    dir.clear();
}
