// Any bytes as a pmczzinst configuration file or size file: a clean status
// and one error with a line when it fails, never a crash, a hang or a read
// past a buffer. What reads without error must survive a write and a
// second read, also after boards were added and removed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pmczzinst/pmczz.h"
#include "pmczzinst/pmczzparse.h"
#include "fuzz_input.h"

namespace {

int read_bytes(const uint8_t *data, size_t size)
{
    PmParseError e;
    FILE *fp = open_bytes(data, size);
    int rc = pm_read_config(fp, &e);
    fclose(fp);
    if (rc != 0 && (rc != -1 || e.line < 1 || e.message.empty()))
        abort();
    return rc;
}

std::string written()
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    if (pm_write_config(fp, "", "", pm_count_boards()) != 0)
        abort();
    fclose(fp);
    std::string out(buf, len);
    free(buf);
    return out;
}

// Whatever was read, before an error too, lies inside its field's range.
void check_ranges()
{
    for (const PmRecord *r = pm_head.next; r; r = r->next) {
        if (r->kind == PM_BOARD && r->io_given &&
            (r->io < 0 || r->io > PM_IO_MAX || !r->io_text || strlen(r->io_text) > PM_IO_WIDTH))
            abort();
        if (r->kind == PM_BOARD && r->mem_given && (!r->mem_text || strlen(r->mem_text) > PM_MEM_WIDTH))
            abort();
        if (pm_is_value_kind(r->kind) && !pm_is_text_kind(r->kind) && r->value < 0)
            abort();
    }
}

void round_trip()
{
    std::string first = written();
    pm_free_list();
    if (read_bytes(reinterpret_cast<const uint8_t *>(first.data()), first.size()) != 0)
        abort();
    if (written() != first)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    pm_free_list();
    const int rc = read_bytes(data, size);
    check_ranges();
    if (rc == 0) {
        round_trip();
        const int before = pm_count_boards();
        const PmFamily &family = pm_families()[size % pm_families().size()];
        int added = addnode(family, 3, size % 2 == 0);
        if (added < 0 || pm_count_boards() != before + added)
            abort();
        round_trip();
        pm_remove_last_boards(added);
        if (pm_count_boards() != before)
            abort();
        round_trip();
    }
    pm_total_ports(pm_count_boards());
    pm_free_list();
    return 0;
}
