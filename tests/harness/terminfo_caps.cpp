// Terminfo lookups, kept apart: <term.h> defines macros (lines, bell ...)
// that collide with ordinary names.
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace screentest::detail {

// Loads the terminfo entry for term and returns the requested string capabilities that are present
// and non-empty, keyed by name; throws std::runtime_error when no entry loads.
std::map<std::string, std::string> terminfo_strings(const std::string &term, const std::vector<std::string> &caps)
{
    // Kept so the caller's terminal comes back on both the throw path and the normal return.
    TERMINAL *saved = cur_term;
    int fd = open("/dev/null", O_RDWR);
    int err = 0;
    // A non-null err makes setupterm return an error code instead of printing and exiting.
    int rc = setupterm(term.c_str(), fd, &err);
    if (fd >= 0)
        close(fd);
    if (rc != 0) {
        set_curterm(saved);
        throw std::runtime_error("no terminfo entry for TERM " + term);
    }
    std::map<std::string, std::string> out;
    for (auto &cap : caps) {
        const char *s = tigetstr(cap.c_str());
        // tigetstr gives (char *)-1 for a name that is not a string capability and null for an
        // absent or cancelled one.
        if (s != nullptr && s != reinterpret_cast<const char *>(-1) && *s != '\0')
            out[cap] = s;
    }
    // set_curterm hands back the terminal setupterm made, which is then freed.
    TERMINAL *ours = set_curterm(saved);
    del_curterm(ours);
    return out;
}

}  // namespace screentest::detail
