// Review of the logs the driver tools leave in the build directory, and the
// kernel relink.
#pragma once
#include <cstdio>
#include <istream>
#include <string>
#include <vector>

#include "support/builddir.h"

// Read by the package's own scripts after the run: stays in /tmp.
constexpr const char *RELINK_LOG = "/tmp/relink_log";
// Writes RELINK_LOG as 'echo "0"' (REBUILT) or 'echo "1"' would, straight
// into a fresh file of our own: no shell redirection that a link planted in
// /tmp could lead elsewhere.
void write_relink_log(bool rebuilt);

// The status file's text (what "echo $?" wrote) says the tool failed.
// Anything but a 0 counts as a failure; an empty text says nothing.
bool status_reports_error(std::istream &in);

// The lines view_log lists: pieces of at most 79 bytes longer than one byte,
// without the newline, made printable and cut to 64 columns, at most 255.
std::vector<std::string> log_menu_lines(std::istream &in);

// tmp_prepare for instlog and nurvlog in the build directory; call it
// before running a tool under the log protocol, and do not run it on false.
bool prepare_log_files();

// Reads DIR/nurvlog. 0: no error reported (or no status file); 1: the user
// wants to see the log; 2: the user does not.
int check_log(const std::string &dir = build_dir());
// Shows DIR/instlog as a menu until the user leaves; 0, or -1 when the
// menu cannot be posted.
int view_log(const std::string &dir = build_dir());
// Asks whether to rebuild the kernel and, if so, runs idbuild and reviews
// its log.
void relink_kernel();

// Runs CMD, which writes /tmp/instlog and /tmp/nurvlog itself
// ("tool >/tmp/instlog 2>&1;echo $? >/tmp/nurvlog"), with /tmp there and in
// "cd /tmp" taken as the build directory (in_build_dir), and reviews the log.
// NotRun: the log files could not be made safely, the tool was not started.
enum class ToolResult { Ok, FailedReviewed, FailedNotReviewed, NotRun };
ToolResult sh_logged(const char *cmd);
