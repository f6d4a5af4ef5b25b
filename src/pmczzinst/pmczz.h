// The configuration list of pmczzinst: board records and value records in
// file order under one program-wide head. It shares no record with the
// vexa configuration tree.
#pragma once
#include <cstdint>

#include "pmczzinst/families.h"

enum PmKind : int {
    PM_BOARD = 1,
    PM_TTYNAME = 5,  // text values
    PM_CUNAME = 6,
    PM_PRNAME = 7,
    PM_MAJOR = 8,  // numbers from here on
    PM_ALTPIN = 9,
    PM_TTYSIZE = 10,
    PM_CHSIZE = 11,
    PM_BOARDSIZE = 12,
    PM_SCHEDSIZE = 13,
    PM_F2200SIZE = 14,
    PM_VPIXSIZE = 15,
};

inline bool pm_is_value_kind(int kind) { return kind >= PM_TTYNAME && kind <= PM_VPIXSIZE; }
inline bool pm_is_text_kind(int kind) { return kind >= PM_TTYNAME && kind <= PM_PRNAME; }

struct PmRecord {
    PmRecord *next;
    int kind;
    // Board records.
    uint8_t type;  // board type code (families.h), 0 until set
    bool type_given;
    int16_t io;
    bool io_given;
    char *io_text;  // the io word as written, e.g. "0x200"
    uint32_t mem;
    bool mem_given;
    char *mem_text;  // the mem word as written, e.g. "0x0D0000"
    uint8_t ports;
    bool ports_given;
    // Value records.
    char *text;     // PM_TTYNAME .. PM_PRNAME
    int32_t value;  // PM_MAJOR .. PM_VPIXSIZE
};

// Only `next` is used.
extern PmRecord pm_head;

// A zero-filled record of the kind, not linked; nullptr when memory is out.
PmRecord *pm_make_record(int kind);
// Replaces a text member with a copy of TEXT; false when memory is out
// (the member is then empty).
bool pm_set_text(char **member, const char *text);
// Releases every record (the program never does; tests and tools may).
void pm_free_list();

PmRecord *pm_last_record();  // &pm_head when the list is empty
int pm_count_boards();
// The n-th board record from 0, nullptr when there is none.
PmRecord *pm_board(int n);
// The first record of a value kind, nullptr when there is none.
PmRecord *pm_first_value(int kind);
// Texts of the first ttyname and prname records, nullptr without one.
const char *pm_ttyname();
const char *pm_prname();
// Value of the first altpin record, 0 without one.
int pm_altpin();
// Port count of a board record (0 for an unknown type).
int pm_board_ports(const PmRecord *b);
// Sum of the port counts of the first BOARDS board records.
int pm_total_ports(int boards);

// The count change of the form: adds K boards after the last board, in front
// of the first ttyname record, with the family's defaults (a MicroChannel
// board with MICROCHANNEL); every value marked given. Returns the number
// added (0 without a ttyname record), -1 when memory ran out.
int addnode(const PmFamily &family, int k, bool microchannel);
// Unlinks and frees the last K board records.
void pm_remove_last_boards(int k);
