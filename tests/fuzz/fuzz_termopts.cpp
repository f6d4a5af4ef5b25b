// Any bytes as TERM and TERMOPTS: an answer, never a crash or a read past
// the text, and the same answer for the same text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/attribs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // TERM up to the first NUL, TERMOPTS after it (unset without a NUL).
    const char *bytes = reinterpret_cast<const char *>(data);
    const void *nul = memchr(bytes, '\0', size);
    const size_t term_len = nul ? static_cast<size_t>(static_cast<const char *>(nul) - bytes) : size;
    const std::string term(bytes, term_len);
    std::string opts;
    if (nul) {
        opts.assign(bytes + term_len + 1, size - term_len - 1);
        opts = opts.c_str();  // an environment value ends at its NUL
    }
    const char *termopts = nul ? opts.c_str() : nullptr;
    ColourOptions a = parse_termopts(term, termopts);
    ColourOptions b = parse_termopts(term, termopts);
    if (a.sco_colors != b.sco_colors || a.rev_colors != b.rev_colors || a.bw != b.bw)
        abort();
    return 0;
}
