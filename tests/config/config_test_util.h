// Shared fixture: an empty tree, captured parse messages, a fixed bus.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/vexa.h"

struct Message {
    int line;
    std::string text;
};

inline std::vector<Message> &messages()
{
    static std::vector<Message> list;
    return list;
}

inline void capture_message(int line, const char *msg) { messages().push_back({line, msg}); }

inline bool bus_at() { return false; }
inline bool bus_mc() { return true; }

// Opens the text as a read stream; nothing touches the file system.
inline FILE *open_text(const std::string &text)
{
    if (text.empty())
        return fopen("/dev/null", "r");
    // A buffer of fmemopen's own, freed by fclose; one byte more for the
    // terminating NUL it writes on a flush.
    FILE *fp = fmemopen(nullptr, text.size() + 1, "w+");
    fwrite(text.data(), 1, text.size(), fp);
    rewind(fp);
    return fp;
}

inline int read_text(const std::string &text)
{
    FILE *fp = open_text(text);
    int rc = read_config(fp);
    fclose(fp);
    return rc;
}

inline std::string write_text(const char *prefix = "", const char *suffix = "")
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    EXPECT_EQ(write_config(fp, prefix, suffix), 0);
    fclose(fp);
    std::string out(buf, len);
    free(buf);
    return out;
}

inline std::string emit_text(const char *prefix, const char *line, const char *suffix)
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    emit_line(fp, prefix, line, suffix);
    fclose(fp);
    std::string out(buf, len);
    free(buf);
    return out;
}

inline std::string file_text(const std::string &path)
{
    FILE *fp = fopen(path.c_str(), "rb");
    EXPECT_NE(fp, nullptr) << path;
    std::string out;
    if (!fp)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, fp)) > 0)
        out.append(buf, n);
    fclose(fp);
    return out;
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        free_tree();
        messages().clear();
        set_parse_error_sink(capture_message);
        set_bus_test(bus_at);
        set_config_allocator(nullptr);
    }
    void TearDown() override
    {
        free_tree();
        set_parse_error_sink(nullptr);
        set_bus_test(nullptr);
        set_config_allocator(nullptr);
    }
    // The one message of a failed read.
    static std::string only_message()
    {
        EXPECT_EQ(messages().size(), 1u);
        return messages().empty() ? "" : messages().back().text;
    }
};
