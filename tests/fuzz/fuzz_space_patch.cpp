// Any bytes as an installed driver's space.c: the patch keeps every line but
// the NSCREEN switch, and a second patch with the same value changes nothing.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "support/nscr/header.h"

namespace {

size_t count_lines(const std::string &s)
{
    size_t n = 0;
    for (char c : s)
        n += c == '\n';
    return n + (!s.empty() && s.back() != '\n');
}

std::string patch(const std::string &text, int n, bool *changed)
{
    std::istringstream in(text);
    std::ostringstream out;
    *changed = patch_nscreen(in, out, n);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (int n : {0, 1, 16}) {
        bool changed = false;
        const std::string once = patch(text, n, &changed);
        if (count_lines(once) != count_lines(text))
            abort();
        if (!changed && once != text)
            abort();
        bool again = true;
        if (patch(once, n, &again) != once || again)
            abort();
    }
    return 0;
}
