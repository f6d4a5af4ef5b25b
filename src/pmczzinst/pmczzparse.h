// Reader and writer of pmczzinst's configuration files: the word grammar of
// the vexa file with this program's keywords, board types and messages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Keyword codes; board type codes (families.h) start at 20.
enum PmToken : int {
    PK_NONE = 0,  // end of file
    PK_CONFIG_BEGIN = 1,
    PK_CONFIG_END = 2,
    PK_BOARD = 3,
    PK_IO = 4,
    PK_MEM = 5,
    PK_PORTS = 6,
    PK_NPORTS = 7,
    PK_TTYNAME = 8,  // value keywords: record kind = code - 3
    PK_CUNAME = 9,
    PK_PRNAME = 10,
    PK_MAJOR = 11,
    PK_ALTPIN = 12,
    PK_TTYSIZE = 13,
    PK_CHSIZE = 14,
    PK_BOARDSIZE = 15,
    PK_SCHEDSIZE = 16,
    PK_F2200SIZE = 17,
    PK_VPIXSIZE = 18,
};

// The file word of a keyword or board type code; "unknown" for any other.
const char *pm_word(int code);
// The code of a file word, 0 when it is none.
int pm_code(const char *word);

// What the reader takes beyond the words' grammar: an I/O port of at most
// five characters up to 0xFFF (the writer's "0x%X" must read back), a
// memory address of at most eight characters, up to 255 ports, settings
// from 0 to 2^31 - 1. Anything else is an error with its line.
constexpr int64_t PM_IO_MAX = 0xFFF;
constexpr size_t PM_IO_WIDTH = 5;
constexpr size_t PM_MEM_WIDTH = 8;

struct PmParseError {
    int line = 0;
    std::string message;
};
// Appends the configuration in FP to the list. 0, or -1 on a syntax error:
// the error goes to *ERROR when given, else "parse, line %d: %s\n" on the
// standard error. What was read before the error stays in the list.
int pm_read_config(FILE *fp, PmParseError *error = nullptr);
// "parse, line %d: %s\n" of an error.
std::string pm_parse_message(const PmParseError &error);

// Writes the list: the first BOARDS board records and every value record.
// Each line gets PREFIX before it and SUFFIX aligned to column 72 (empty:
// none). -1 when the stream reports a write error.
int pm_write_config(FILE *fp, const char *prefix, const char *suffix, int boards);

// The backup a run writes beside its configuration file ("conf.bak").
std::string pm_backup_path(const char *conf);
// Writes the list whole to CONF.bak (write_atomic); false, reported, when it
// could not be, and the old backup stays.
bool pm_write_backup(const char *conf, int boards);
// Publishes CONF.bak over CONF (copy_atomic): CONF is replaced only by a
// whole copy.
bool pm_publish_backup(const char *conf);
