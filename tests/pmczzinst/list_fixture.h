// Shared by the pmczzinst tests: an empty configuration list, text read in
// and written out through memory streams.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "pmczzinst/pmczz.h"
#include "pmczzinst/pmczzparse.h"

inline FILE *open_text(const std::string &text)
{
    // fmemopen with a null buffer allocates one of the given size. The +1 keeps the size above
    // zero for empty text. "w+" allows writing the text and then reading it back after rewind.
    FILE *fp = fmemopen(nullptr, text.size() + 1, "w+");
    fwrite(text.data(), 1, text.size(), fp);
    rewind(fp);
    return fp;
}

inline int read_text(const std::string &text, PmParseError *error = nullptr)
{
    // When the caller passes no error record, the parser still gets one to fill.
    PmParseError ignored;
    FILE *fp = open_text(text);
    int rc = pm_read_config(fp, error ? error : &ignored);
    fclose(fp);
    return rc;
}

inline std::string stream_text(const std::function<void(FILE *)> &fill)
{
    char *buf = nullptr;
    size_t len = 0;
    // open_memstream keeps buf and len current through fclose. len excludes the trailing null, and
    // the caller must free buf.
    FILE *fp = open_memstream(&buf, &len);
    fill(fp);
    fclose(fp);
    std::string out(buf, len);
    free(buf);
    return out;
}

inline std::string write_text(int boards = -1, const char *prefix = "", const char *suffix = "")
{
    // A negative count means "however many boards the current list holds".
    if (boards < 0)
        boards = pm_count_boards();
    return stream_text([&](FILE *fp) { pm_write_config(fp, prefix, suffix, boards); });
}

inline std::string file_text(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ListTest : public ::testing::Test {
protected:
    // The configuration list is global, so it is emptied before each test and again after, leaving
    // nothing for the next one.
    void SetUp() override { pm_free_list(); }
    void TearDown() override { pm_free_list(); }
};
