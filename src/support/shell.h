// The shell and the files the programs write: the only place that starts a
// command, creates a file in /tmp or replaces a file outside it.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

enum class Output {
    Hidden,  // the command's output is kept off the screen while it is up
    Shown,   // the command owns the terminal (the caller suspends the screen)
};
// Runs CMD through /bin/sh -c; the wait status, as system() gives it. A
// hidden command gets /dev/null as its output; our own descriptors stay on
// the terminal, so a fatal error or a signal meanwhile still restores it.
int sh(const char *cmd, Output out = Output::Hidden);
// A first-line reader; tests put a fake in its place.
using CommandRunner = std::function<bool(const std::string &cmd, std::string &line)>;
// Runs CMD and gives the first line it prints, without its newline (empty
// when it prints nothing); false when it cannot be started.
bool sh_first_line(const std::string &cmd, std::string &line);

// Makes PATH (in /tmp) a fresh, empty regular file of our own, so that a
// later shell redirection as root cannot be led through a link planted
// there. false, with errno set, when that cannot be done.
bool tmp_prepare(const char *path);
// The same, reported with perror on failure; call it before a command writes
// to PATH (cp, a redirection) and do not run the command on false.
bool tmp_reserve(const char *path);
// tmp_prepare as a stream open for writing; nullptr (errno set) on failure.
FILE *tmp_create(const char *path);
// tmp_create, reported with perror on failure.
FILE *tmp_create_reported(const char *path);

// Clears PATH in /tmp as the target of a mv: whatever stands there goes,
// but a directory planted there (it would swallow our file) is reported and
// false returned; do not run the mv then.
bool tmp_clear_target(const char *path);

// Writes a fresh /tmp file with FILL (tmp_create_reported); false, reported,
// when it could not be made or written whole.
bool tmp_write(const char *path, const std::function<void(FILE *)> &fill);

// Replaces PATH (outside /tmp) by what FILL writes: a new file beside it,
// every write and the close checked, synced, then renamed over PATH. FILL
// returns false to give up. On any failure the old file stays as it was, the
// new one is removed and the error is reported with perror; false then.
bool write_atomic(const char *path, const std::function<bool(FILE *)> &fill);
// Copies FROM over TO the same way.
bool copy_atomic(const char *from, const char *to);
// The files write_atomic and copy_atomic could not replace in this run, as
// "PATH: reason". leave() names them and ends with a failure status.
const std::vector<std::string> &failed_writes();
