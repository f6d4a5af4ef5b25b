// Any bytes as the "pmadm -l" listing or a printer file of the removal
// program: what it would hand to the shell is only ever made of safe
// characters, and nothing else is taken.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "vexarmv/rules.h"

namespace {

// True when every byte is an ASCII letter, digit, underscore or one of allowed_extra; an empty
// string passes. With ".-", "a.b" passes and "a b" fails.
bool only(const std::string &s, const char *allowed_extra)
{
    for (unsigned char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        // Stops once the byte matches; an empty allowed_extra adds nothing beyond the base set.
        for (const char *p = allowed_extra; *p && !ok; p++)
            ok = c == static_cast<unsigned char>(*p);
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);

    std::istringstream listing(text);
    std::string line;
    while (std::getline(listing, line)) {
        PmService s;
        // Only lines the parser accepts are checked; rejected lines are simply skipped.
        if (parse_pm_line(line, s) != PmLine::Ok)
            continue;
        for (const std::string *tag : {&s.pmtag, &s.svctag}) {
            // Besides the character set and length, a tag may not begin with a dash or a dot.
            if (tag->empty() || tag->size() > PM_TAG_MAX || !only(*tag, ".-") || (*tag)[0] == '-' || (*tag)[0] == '.')
                abort();
        }
        const std::string cmd = pm_remove_command(s);
        // The command must carry both tags it was built from.
        if (cmd.find(s.pmtag) == std::string::npos || cmd.find(s.svctag) == std::string::npos)
            abort();
    }

    std::istringstream printers(text);
    PrinterFile f = read_printer_file(printers);
    // A file marked broken yields neither accepted nor refused names.
    if (f.broken && (!f.names.empty() || !f.refused.empty()))
        abort();
    for (const std::string &name : f.names) {
        if (name.empty() || name.size() > PRINTER_NAME_MAX || !only(name, "") || !safe_printer_name(name))
            abort();
        if (lpadmin_remove_command(name).find(name) == std::string::npos)
            abort();
    }
    // Every refused name must also fail the name test on its own.
    for (const std::string &name : f.refused)
        if (safe_printer_name(name))
            abort();
    return 0;
}
