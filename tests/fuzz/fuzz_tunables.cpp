// Any bytes as a tunable file or a state file: values inside the kernel's
// 32 bits, sums that never overflow, a rewrite that keeps every other line
// and reads back the maximum it set.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "support/tunables.h"

namespace {

bool in_32_bits(long v) { return v >= INT32_MIN && v <= INT32_MAX; }

size_t count_lines(const std::string &s)
{
    size_t n = 0;
    for (char c : s)
        n += c == '\n';
    return n + (!s.empty() && s.back() != '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    static const char *const names[] = {"NAUTOPUSH", "NCALL", "MAXMINOR"};
    long fields[3][4] = {};
    for (int i = 0; i < 3; i++) {
        for (int field = TUNE_DEFAULT; field <= TUNE_MAXIMUM; field++) {
            std::istringstream in(text);
            fields[i][field] = read_tunable(in, names[i], field);
            if (!in_32_bits(fields[i][field]))
                abort();
        }
    }

    std::istringstream state(text);
    const int last = parse_state_count(state);
    if (last < 0)
        abort();

    // The rules on what was read, with a port count as large as a tree gives.
    const int count = static_cast<int>(size * 2);
    long n = nautopush_raised(fields[0][TUNE_DEFAULT], fields[0][TUNE_MAXIMUM], count, last);
    if (n < 32 || n > 8192)
        abort();
    n = nautopush_lowered(fields[0][TUNE_DEFAULT], fields[0][TUNE_MAXIMUM], last);
    if (n < 32 || !in_32_bits(n))
        abort();
    n = ncall_raised(fields[1][TUNE_MAXIMUM], count, last);
    if (n < 50 || !in_32_bits(n))
        abort();
    n = ncall_lowered(fields[1][TUNE_MAXIMUM], last);
    if (n < 50 || !in_32_bits(n))
        abort();

    for (int i = 0; i < 3; i++) {
        const long value = (i == 2 ? 0xffff : 4096) + static_cast<long>(size);
        std::istringstream in(text);
        std::ostringstream out;
        const bool rewritten = rewrite_tunable_max(in, out, names[i], value);
        const std::string result = out.str();
        // Only the tunable's own lines change, one for one.
        if (count_lines(result) != count_lines(text))
            abort();
        if (!rewritten && result != text)
            abort();
        // Each line the rewrite changed reads back the new maximum.
        std::istringstream before(text), after(result);
        std::string a, b;
        while (std::getline(before, a) && std::getline(after, b)) {
            if (a == b)
                continue;
            std::istringstream line(b);
            if (read_tunable(line, names[i], TUNE_MAXIMUM) != value)
                abort();
        }
    }
    return 0;
}
