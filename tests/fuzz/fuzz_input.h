// The fuzzer's bytes as a stream the readers take.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline FILE *open_bytes(const uint8_t *data, size_t size)
{
    FILE *fp = fmemopen(nullptr, size + 1, "w+");  // +1: room for fmemopen's NUL
    if (!fp)
        abort();
    if (size && fwrite(data, 1, size, fp) != size)
        abort();
    rewind(fp);
    return fp;
}
