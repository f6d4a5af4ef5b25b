#include "config/families.h"

#include <cstdio>
#include <cstring>

#include "config/vexa.h"

namespace {
const Family table[] = {
    {"vexa", 'e', "/etc/nurv/vexa/VEXA", "/etc/nurv/vexa/vexaconf", "echo TRUE > /etc/nurv/vexa/VEXA", "VEXA"},
    {"corv", 'a', "/etc/nurv/vexa/CORV", "/etc/nurv/vexa/corvconf", "echo TRUE > /etc/nurv/vexa/CORV", "Corvane"},
    {"wavx", 's', "/etc/nurv/vexa/WAVX", "/etc/nurv/vexa/wavxconf", "echo TRUE > /etc/nurv/vexa/WAVX", "Wavelet"},
    {"pczk", 'r', "/etc/nurv/vexa/PCZK", "/etc/nurv/vexa/pczkconf", "echo TRUE > /etc/nurv/vexa/PCZK", "PC/Zk"},
};

std::string *collected = nullptr;
void collect(int line, const char *msg)
{
    char buf[600];
    snprintf(buf, sizeof buf, "parse, line %d: %s\n", line, msg);
    *collected += buf;
}
} // namespace

std::span<const Family> families()
{
    return table;
}

const Family *family_by_option(char option)
{
    for (const Family &f : table)
        if (f.option == option)
            return &f;
    return nullptr;
}

const Family *family_by_key(const char *key)
{
    for (const Family &f : table)
        if (strcmp(f.key, key) == 0)
            return &f;
    return nullptr;
}

MergeResult merge_config_file(const char *path, std::string &messages)
{
    messages.clear();
    FILE *fp = fopen(path, "r");
    if (!fp)
        return MergeResult::CannotOpen;
    collected = &messages;
    ParseErrorSink old = set_parse_error_sink(collect);
    int r = read_config(fp);
    set_parse_error_sink(old);
    collected = nullptr;
    fclose(fp);
    return r == -1 ? MergeResult::ParseError : MergeResult::Ok;
}
