// The screen-multiplexer header the drivers' space files include, and the
// NSCREEN switch in an installed driver's space.c.
#pragma once
#include <istream>
#include <ostream>

constexpr const char *NSCR_HEADER = "/usr/include/sys/nvnscr.h";

// Which drivers are installed (package directories) and the bus.
struct NscrDrivers {
    bool microchannel = false;
    bool nscr = false;
    bool vexa = false;
    bool pczz = false;
    bool pczk = false;
    bool wavx = false;
    bool mczz = false;
};

NscrDrivers installed_nscr_drivers();
// The whole header for that situation.
void write_nscr_header(std::ostream &out, const NscrDrivers &d);
// Writes /usr/include/sys/nvnscr.h from what is installed.
void write_nscr_header();

// Copies a space.c with its "#define NSCREEN n" line set to N; returns
// whether a line was changed.
bool patch_nscreen(std::istream &in, std::ostream &out, int n);
// Sets the switch in /etc/conf/pack.d/DRIVER/space.c, if that file exists.
void set_nscreen(const char *driver, int n);
