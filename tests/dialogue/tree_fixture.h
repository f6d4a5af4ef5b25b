// A tree read from text, a fixed letter pool, the MicroChannel test off.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "vexainst/dialogue.h"
#include "vexainst/runstate.h"

// The bus test stub always answers false, which turns the MicroChannel check off.
inline bool not_mc() { return false; }

class TreeTest : public ::testing::Test {
protected:
    // The tree is global, so each test starts by freeing it and resetting the run state. The pool
    // is fixed without p so that results do not depend on the host's /dev.
    void SetUp() override
    {
        free_tree();
        set_bus_test(not_mc);
        set_letter_pool("abcdefghijklmnoqrstuvwxyz");
        run = RunState();
    }
    void TearDown() override
    {
        free_tree();
        set_bus_test(nullptr);
    }
    // Parses the text as a config file from memory. A failed ASSERT here returns from this helper
    // only, not from the calling test.
    static void read(const std::string &text)
    {
        FILE *fp = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
        ASSERT_NE(fp, nullptr);
        ASSERT_EQ(read_config(fp), 0) << text;
        fclose(fp);
    }
    // fclose must come before buf and len are used, since open_memstream fills them in only on
    // flush or close. The buffer is freed after copying.
    static std::string written()
    {
        char *buf = nullptr;
        size_t len = 0;
        FILE *fp = open_memstream(&buf, &len);
        write_config(fp, "", "");
        fclose(fp);
        std::string s(buf, len);
        free(buf);
        return s;
    }
    // Units' letters in tree order.
    static std::string letters()
    {
        std::string s;
        for (NODE *n = first_node(); n; n = n->next)
            if (n->type == CONC_NODE)
                s += n->c.has_id ? n->c.id : '-';
            else if (n->type == MODULE_NODE)
                s += n->m.has_id ? n->m.id : '-';
        return s;
    }
};

// Builds one K/Z (ISA) board at I/O io with two lines, each holding one 16-port kz concentrator.
// ids must have at least two characters: ids[0] and ids[1].
inline std::string kz_isa(const char *io, const char *ids)
{
    std::string s = std::string("board Nurv_K/Z_(ISA) io ") + io + " mem 0x000D0000 method Custom status Yes\n";
    for (int l = 0; l < 2; l++)
        s += std::string("line ") + "cable 8W/Direct speed 14\n conc kz connect 8W/Direct speed 14 nports 16 id " +
            ids[l] + "\n";
    return s;
}

// Wraps the boards between config_begin and config_end and puts the setting nodes after them.
inline std::string with_settings(const std::string &boards)
{
    return "config_begin\n" + boards + "ttyname tty\ncuname cu\nprname pr\nmajor 0\naltpin 0\nconfig_end\n";
}
