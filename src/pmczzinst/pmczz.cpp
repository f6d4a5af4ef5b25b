/*
 * Keeps the parsed configuration as a singly linked list of PmRecord nodes hung off the global
 * sentinel pm_head, whose next points to the first real record. Queries walk from pm_head.next,
 * picking board records by position and other kinds by first occurrence. addnode and
 * pm_remove_last_boards grow and shrink the run of boards in place. Records and their strings are
 * allocated with calloc and strdup and released through free_record.
 */
#include "pmczzinst/pmczz.h"

#include <cstdlib>
#include <cstring>
#include <string>

PmRecord pm_head;

namespace {

void free_record(PmRecord *r)
{
    free(r->io_text);
    free(r->mem_text);
    free(r->text);
    free(r);
}

// The comparison ignores case, so "0x1a0" on one board still blocks "0x1A0" for another.
bool io_in_use(const char *address)
{
    for (PmRecord *r = pm_head.next; r; r = r->next)
        if (r->kind == PM_BOARD && r->io_text && strcasecmp(r->io_text, address) == 0)
            return true;
    return false;
}

// Boards that addnode has already linked are counted, so successive new pczz boards take 0x320,
// then 0x300, and so on; returns nullptr when every candidate is taken.
const char *free_io_address(const PmFamily &family)
{
    for (const char *candidate : family.io_candidates)
        if (!io_in_use(candidate))
            return candidate;
    return nullptr;
}

}  // namespace

PmRecord *pm_make_record(int kind)
{
    // calloc zeroes every field, so next is null and every given flag is false; returns nullptr
    // when allocation fails.
    auto *r = static_cast<PmRecord *>(calloc(1, sizeof(PmRecord)));
    if (r)
        r->kind = kind;
    return r;
}

// A null text clears the member and counts as success, so false means only that the copy could not
// be made.
bool pm_set_text(char **member, const char *text)
{
    free(*member);
    *member = text ? strdup(text) : nullptr;
    return !text || *member;
}

void pm_free_list()
{
    PmRecord *r = pm_head.next;
    while (r) {
        PmRecord *next = r->next;
        free_record(r);
        r = next;
    }
    // Resets pm_head to an empty list so it can be filled again.
    pm_head.next = nullptr;
}

PmRecord *pm_last_record()
{
    PmRecord *r = &pm_head;
    while (r->next)
        r = r->next;
    return r;
}

int pm_count_boards()
{
    int n = 0;
    for (PmRecord *r = pm_head.next; r; r = r->next)
        if (r->kind == PM_BOARD)
            n++;
    return n;
}

// n counts from 0 over board records only, skipping other kinds in between.
PmRecord *pm_board(int n)
{
    for (PmRecord *r = pm_head.next; r; r = r->next)
        if (r->kind == PM_BOARD && n-- == 0)
            return r;
    return nullptr;
}

PmRecord *pm_first_value(int kind)
{
    for (PmRecord *r = pm_head.next; r; r = r->next)
        if (r->kind == kind)
            return r;
    return nullptr;
}

const char *pm_ttyname()
{
    PmRecord *r = pm_first_value(PM_TTYNAME);
    return r ? r->text : nullptr;
}

const char *pm_prname()
{
    PmRecord *r = pm_first_value(PM_PRNAME);
    return r ? r->text : nullptr;
}

int pm_altpin()
{
    PmRecord *r = pm_first_value(PM_ALTPIN);
    return r ? r->value : 0;
}

int pm_board_ports(const PmRecord *b)
{
    const PmBoardType *t = pm_board_type(b->type);
    return t ? t->ports : 0;
}

int pm_total_ports(int boards)
{
    int total = 0;
    for (int i = 0; i < boards; i++)
        if (PmRecord *b = pm_board(i))
            total += pm_board_ports(b);
    return total;
}

int addnode(const PmFamily &family, int k, bool microchannel)
{
    PmRecord *before = &pm_head;  // the record the new boards follow
    PmRecord *after = nullptr;    // the first ttyname record
    // Scans up to the first ttyname record, remembering the last board seen before it.
    for (PmRecord *r = &pm_head; r->next; r = r->next) {
        if (r->next->kind == PM_TTYNAME) {
            after = r->next;
            break;
        }
        if (r->next->kind == PM_BOARD)
            before = r->next;
    }
    // Without a ttyname record, nothing is added and 0 is returned.
    if (!after)
        return 0;
    // Past the last board but not past the ttyname record.
    if (before == &pm_head) {
        // No board precedes the ttyname record, so the new boards go directly ahead of it, after
        // any other records.
        before = &pm_head;
        while (before->next != after)
            before = before->next;
    }
    int added = 0;
    for (; added < k; added++) {
        const char *type_word = microchannel ? "Nurv_8j_(MC)" : family.default_type;
        const char *io = microchannel ? "0x0" : free_io_address(family);
        const char *mem = microchannel ? "0x00" : "0x0D0000";
        const PmBoardType *type = pm_board_type(type_word);
        PmRecord *b = pm_make_record(PM_BOARD);
        // Returns -1 on failure; boards already linked by this call stay in the list.
        if (!b)
            return -1;
        // A board with no free candidate address gets "0x0".
        bool ok = pm_set_text(&b->io_text, io ? io : "0x0") && pm_set_text(&b->mem_text, mem);
        if (!ok) {
            free_record(b);
            return -1;
        }
        b->type = static_cast<uint8_t>(type ? type->code : 0);
        // "0x320" parses to 800 and "0x0D0000" to 851968.
        b->io = static_cast<int16_t>(strtol(b->io_text, nullptr, 16));
        b->mem = static_cast<uint32_t>(strtoul(b->mem_text, nullptr, 16));
        // Ports are set to 8 whatever the type's own count is.
        b->ports = 8;
        b->type_given = b->io_given = b->mem_given = b->ports_given = true;
        // Linking after `before` and then advancing `before` keeps the new boards in the order
        // they were made.
        b->next = before->next;
        before->next = b;
        before = b;
    }
    return added;
}

void pm_remove_last_boards(int k)
{
    // Each pass rescans from the head for the record before the last board, and stops early once
    // no boards are left.
    for (; k > 0; k--) {
        PmRecord *prev = nullptr;
        for (PmRecord *r = &pm_head; r->next; r = r->next)
            if (r->next->kind == PM_BOARD)
                prev = r;
        if (!prev)
            return;
        PmRecord *gone = prev->next;
        prev->next = gone->next;
        free_record(gone);
    }
}
