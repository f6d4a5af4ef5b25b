// The two drivers of the second family, pczz (ISA and EISA boards) and
// mczz (MicroChannel boards): the names and texts that differ between them.
#pragma once
#include <string>

enum class PmDriver { Pczz, Mczz };

// Names and texts that differ between the two drivers.
struct PmDriverFacts {
    const char *name;           // "pczz": driver, Space.c prefix, files
    const char *stub;           // "pcz1": the npa stub driver
    const char *title;          // "Nurv Z*" or "Nurv Z*(MC)"
    const char *completed;      // progress line after a good installation
    const char *autopush_tail;  // after "autopush -f /etc/ap/<name>pushlist"
    bool microchannel;          // boards without I/O and memory settings
};
const PmDriverFacts &pm_driver_facts(PmDriver d);
// "/etc/nurv/<name>/<file>"
std::string pm_driver_file(PmDriver d, const char *file);
