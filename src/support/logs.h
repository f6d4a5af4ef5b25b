// Review of the logs the driver tools leave in /tmp, and the kernel relink.
#pragma once
#include <cstdio>
#include <istream>
#include <string>
#include <vector>

constexpr const char *INSTLOG = "/tmp/instlog";
constexpr const char *NURVLOG = "/tmp/nurvlog";
constexpr const char *RELINK_LOG = "/tmp/relink_log";

// The status file's text (what "echo $?" wrote) says the tool failed.
// Anything but a 0 counts as a failure; an empty text says nothing.
bool status_reports_error(std::istream &in);

// The lines view_log lists: pieces of at most 79 bytes longer than one byte,
// without the newline, made printable and cut to 64 columns, at most 255.
std::vector<std::string> log_menu_lines(std::istream &in);

// tmp_prepare for /tmp/instlog and /tmp/nurvlog; call it before
// running a tool under the log protocol, and do not run it on false.
bool prepare_log_files();

// 0: no error reported (or no status file); 1: the user wants to see the
// log; 2: the user does not.
int check_log();
// Shows /tmp/instlog as a menu until the user leaves; 0, or -1 when the
// menu cannot be posted.
int view_log();
// Asks whether to rebuild the kernel and, if so, runs idbuild and reviews
// its log.
void relink_kernel();

// Runs CMD, which writes /tmp/instlog and /tmp/nurvlog itself
// ("tool >/tmp/instlog 2>&1;echo $? >/tmp/nurvlog"), and reviews the log.
// NotRun: the log files could not be made safely, the tool was not started.
enum class ToolResult { Ok, FailedReviewed, FailedNotReviewed, NotRun };
ToolResult sh_logged(const char *cmd);
