// Checks shared by the generators' fuzzers: every array size a generated
// file declares is a plain figure from 0 to the bound.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

inline void check_array_sizes(const std::string &text, long long most)
{
    for (size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
        size_t end = text.find(']', at);
        if (end == std::string::npos)
            abort();
        const std::string figures = text.substr(at + 1, end - at - 1);
        if (figures.empty())
            continue;  // an array sized by its initialiser
        if (figures.size() > 18 || figures.find_first_not_of("0123456789") != std::string::npos)
            abort();  // a negative, wrapped or overlong size
        if (std::stoll(figures) > most)
            abort();
    }
}

inline std::string capture_stream(const auto &writer, bool *result = nullptr)
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    if (!fp)
        abort();
    bool r = writer(fp);
    if (result)
        *result = r;
    fclose(fp);
    std::string out(buf, len);
    free(buf);
    return out;
}

// A refused configuration writes nothing and says why; an accepted one is
// written whole with every array size inside the bound.
inline void check_space_outcome(
    const std::optional<std::string> &why, bool written, const std::string &space, long long most)
{
    if (why) {
        if (written || !space.empty() || why->empty())
            abort();
        return;
    }
    if (!written)
        abort();
    check_array_sizes(space, most);
}
