// Any bytes as a configuration file or a sizing file: a clean status and at
// most one message, never a crash, a hang or a read past a buffer. What reads
// without error and is complete must survive a write and a second read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/vexa.h"
#include "fuzz_input.h"

namespace {

int message_count;

void count_message(int line, const char *msg)
{
    if (line < 1 || !msg)
        abort();
    message_count++;
}

bool no_microchannel() { return false; }

std::string written_tree()
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    if (write_config(fp, "", "") != 0)
        abort();
    fclose(fp);
    std::string out(buf, len);
    free(buf);
    return out;
}

// The reader's counters must equal what the list says.
void check_counters()
{
    for (NODE *b = first_node(); b; b = b->next) {
        if (b->type != BOARD_NODE)
            continue;
        uint8_t c0 = b->b.nconc[0], c1 = b->b.nconc[1], m0 = b->b.nmod[0], m1 = b->b.nmod[1];
        recount_board(b);
        if (c0 != b->b.nconc[0] || c1 != b->b.nconc[1] || m0 != b->b.nmod[0] || m1 != b->b.nmod[1])
            abort();
    }
}

// Whatever was read, before an error too, lies inside its field's range.
void check_ranges()
{
    int64_t value;
    for (const NODE *n = first_node(); n; n = n->next) {
        switch (n->type) {
        case BOARD_NODE:
            if (n->b.has_io && parse_in_range(n->b.iostr, 0, IO_PORT_MAX, &value) != NumberWord::Ok)
                abort();
            if (n->b.has_nports && n->b.nports < 0)
                abort();
            break;
        case LINE_NODE:
            if (n->l.has_speed && n->l.speed < 0)
                abort();
            break;
        case CONC_NODE:
            if ((n->c.has_speed && n->c.speed < 0) || (n->c.has_nports && n->c.nports < 0))
                abort();
            break;
        case MODULE_NODE:
            if (n->m.has_nports && n->m.nports < 0)
                abort();
            break;
        default:
            if (is_setting_kind(n->type) && !is_text_setting_kind(n->type) && n->s.value < 0)
                abort();
            break;
        }
    }
}

bool tree_complete()
{
    int before = message_count;
    bool complete = true;
    for (NODE *n = first_node(); n; n = n->next)
        if (check_node(n))
            complete = false;
    message_count = before;
    return complete;
}

int read_bytes(const uint8_t *data, size_t size)
{
    message_count = 0;
    FILE *fp = open_bytes(data, size);
    int rc = read_config(fp);
    fclose(fp);
    if (!(rc == 0 && message_count == 0) && !(rc == -1 && message_count == 1))
        abort();
    return rc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = [] {
        set_parse_error_sink(count_message);
        set_bus_test(no_microchannel);
        return true;
    }();
    (void)ready;

    free_tree();
    int rc = read_bytes(data, size);
    check_counters();
    check_ranges();
    count_boards();
    count_ports();
    if (rc == 0 && tree_complete()) {
        std::string first = written_tree();
        free_tree();
        if (read_bytes(reinterpret_cast<const uint8_t *>(first.data()), first.size()) != 0)
            abort();
        check_counters();
        if (written_tree() != first)
            abort();
    }
    // Taking the first board apart must leave consistent counters too.
    if (NODE *b = find_board(0)) {
        if (NODE *l = board_line(b, 0))
            remove_subtree(l);
        check_counters();
        remove_subtree(b);
        check_counters();
    }
    free_tree();

    // The same bytes as a sizing file.
    static const char *const names[] = {"BDSIZE", "CHSIZE", "BSSIZE", "FWSIZE", "VPIXSZ"};
    for (const char *name : names) {
        FILE *fp = open_bytes(data, size);
        int v = read_siz_stream(fp, name);
        fclose(fp);
        if (v < 0)
            abort();
    }
    return 0;
}
