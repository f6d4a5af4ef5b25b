// Any bytes as the tools' status file and log: the status answer never
// crashes, and the log list holds at most 255 printable lines of at most
// 64 columns.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "support/logs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::istringstream status(text);
    const bool error = status_reports_error(status);
    // What "echo $?" writes for a success is never taken for a failure.
    if (text == "0\n" && error)
        abort();

    std::istringstream log(text);
    const std::vector<std::string> lines = log_menu_lines(log);
    if (lines.size() > 255)
        abort();
    for (const std::string &l : lines) {
        if (l.empty() || l.size() > 64)
            abort();
        for (unsigned char c : l)
            if (c < 0x20 || c == 0x7f)
                abort();
    }
    return 0;
}
