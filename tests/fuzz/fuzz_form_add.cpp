// Any bytes as the port quick-setup form: every line comes out as one line,
// unchanged unless its first word begins with "valid", which is commented
// out with at most its first six words.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vexainst/vexabuild.h"

namespace {

std::string run(const uint8_t *data, size_t size)
{
    FILE *in = fmemopen(nullptr, size + 1, "w+");
    if (!in)
        abort();
    if (size && fwrite(data, 1, size, in) != size)
        abort();
    rewind(in);
    char *buf = nullptr;
    size_t len = 0;
    FILE *out = open_memstream(&buf, &len);
    rewrite_form_add(in, out);
    fclose(in);
    fclose(out);
    std::string s(buf, len);
    free(buf);
    return s;
}

size_t lines(const std::string &s, size_t *nul_free)
{
    size_t n = 0;
    *nul_free = 0;
    for (char c : s)
        n += c == '\n';
    return n + (!s.empty() && s.back() != '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Lines are C strings to the rewriter: a NUL ends what it looks at.
    if (memchr(data, '\0', size))
        return 0;
    const std::string in(reinterpret_cast<const char *>(data), size);
    const std::string out = run(data, size);
    size_t unused;
    if (lines(out, &unused) != lines(in, &unused))
        abort();
    // Every "valid" line is commented out: none is left active.
    size_t pos = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        if (end == std::string::npos)
            end = out.size();
        std::string line = out.substr(pos, end - pos);
        size_t b = line.find_first_not_of(" \t\v\f\r");
        if (b != std::string::npos && line.compare(b, 5, "valid") == 0)
            abort();
        pos = end + 1;
    }
    // Rewriting again changes nothing more.
    if (run(reinterpret_cast<const uint8_t *>(out.data()), out.size()) != out)
        abort();
    return 0;
}
