/*
 * Reads the configuration file into the list under pm_head and writes it back out. The Reader
 * skips words until config_begin, then turns each word into a keyword or board-type code through
 * pm_code and applies it in step: board starts a board record, io, mem and nports fill the current
 * board, and each value keyword appends a value record and reads its value word. A board record's
 * type is checked when the next record is appended. pm_write_config writes the first N boards and
 * then every value record; the backup helpers write the ".bak" atomically and then copy it over
 * the file.
 */
#include "pmczzinst/pmczzparse.h"

#include <cstdarg>
#include <cstring>

#include "config/words.h"
#include "pmczzinst/pmczz.h"
#include "support/shell.h"

namespace {

struct Keyword {
    const char *word;
    int code;
};

// The writer spells PK_MEM as the first entry with that code.
const Keyword keywords[] = {
    {"config_begin", PK_CONFIG_BEGIN},
    {"config_end", PK_CONFIG_END},
    {"board", PK_BOARD},
    {"io", PK_IO},
    {"mem", PK_MEM},
    {"memory", PK_MEM},
    {"ports", PK_PORTS},
    {"nports", PK_NPORTS},
    {"ttyname", PK_TTYNAME},
    {"cuname", PK_CUNAME},
    {"prname", PK_PRNAME},
    {"major", PK_MAJOR},
    {"altpin", PK_ALTPIN},
    {"ttysize", PK_TTYSIZE},
    {"chsize", PK_CHSIZE},
    {"boardsize", PK_BOARDSIZE},
    {"schedsize", PK_SCHEDSIZE},
    {"f2200size", PK_F2200SIZE},
    {"vpixsize", PK_VPIXSIZE},
};

// Only an exact spelling counts: if pm_board_type returns a type whose word differs from WORD, the
// result is 0, which pm_code also uses for "not a keyword".
int board_type_code(const char *word)
{
    const PmBoardType *t = pm_board_type(word);
    return t && strcmp(t->word, word) == 0 ? t->code : 0;
}

// Kinds not listed, text kinds included, get the vpixsize message. step only calls this for number
// kinds.
const char *range_message(int kind)
{
    switch (kind) {
    case PM_MAJOR:
        return "major number out of range";
    case PM_ALTPIN:
        return "altpin out of range";
    case PM_TTYSIZE:
        return "ttysize out of range";
    case PM_CHSIZE:
        return "chsize out of range";
    case PM_BOARDSIZE:
        return "bssize out of range";
    case PM_SCHEDSIZE:
        return "schedsize out of range";
    case PM_F2200SIZE:
        return "f2200size out of range";
    default:
        return "vpixsize out of range";
    }
}

const char *bad_number_message(int kind)
{
    switch (kind) {
    case PM_MAJOR:
        return "bad number for major number";
    case PM_ALTPIN:
        return "bad number for altpin";
    case PM_TTYSIZE:
        return "bad number for ttysize";
    case PM_CHSIZE:
        return "bad number for chsize";
    case PM_BOARDSIZE:
        return "bad number for bssize";
    case PM_SCHEDSIZE:
        return "bad number for schedsize";
    case PM_F2200SIZE:
        return "bad number for f2200size";
    default:
        return "bad number for vpixsize";
    }
}

// One read of a file: the words, the token read last and the record being
// filled.
class Reader {
public:
    // tail_ starts at the list's last record, so a read appends after records already in the list.
    Reader(FILE *fp, PmParseError *error) : error_(error) { word_reader_init(&words_, fp); }

    int run();

private:
    // Next word into word_; false at end of file. Every word read counts as
    // the last token, values too.
    bool read_word()
    {
        if (!next_word(&words_, word_))
            return false;
        // last_ is what next_keyword tests for "boar", so a value word counts too.
        memcpy(last_, word_, sizeof last_);
        return true;
    }
    int next_keyword();
    bool fail(const char *message)
    {
        // The line is the word reader's current line, i.e. the line of the word read last.
        PmParseError e{words_.line, message};
        if (error_)
            *error_ = e;
        else
            fputs(pm_parse_message(e).c_str(), stderr);
        // Always false, so callers can write "return fail(...)".
        return false;
    }
    bool finish_record()
    {
        // Only a board record is checked; value records need nothing more.
        if (tail_->kind == PM_BOARD && !tail_->type_given)
            return fail("board type not specified");
        return true;
    }
    bool append(int kind)
    {
        PmRecord *r = pm_make_record(kind);
        if (!r)
            return fail("out of memory");
        tail_->next = r;
        tail_ = r;
        return true;
    }
    // The value word as a number from LO to HI.
    bool number(int64_t lo, int64_t hi, int64_t *value, const char *bad, const char *range)
    {
        switch (parse_in_range(word_, lo, hi, value)) {
        case NumberWord::Ok:
            return true;
        case NumberWord::NotNumber:
            return fail(bad);
        default:
            return fail(range);
        }
    }
    struct Address {
        const char *where, *bad, *range, *too_long;
        int64_t max;
        size_t width;
    };
    bool address(const Address &a, char **text, int64_t *value);
    bool step(int code);

    WordReader words_;
    PmParseError *error_;
    char word_[WORD_MAX + 1] = "";
    char last_[WORD_MAX + 1] = "";
    PmRecord *tail_ = pm_last_record();
};

// After a word that names a board the next word is its type: a word that is
// no board type stands for a default type, by the bus its text names.
int Reader::next_keyword()
{
    // When the word read last contains "boar", the next word is the type. An unknown word holding
    // "MC" gets the MicroChannel default type, and any other unknown word gets the RS232/RS422
    // one.
    if (strstr(last_, "boar")) {
        if (!read_word())
            return PK_NONE;
        int code = board_type_code(word_);
        if (code)
            return code;
        code = pm_board_type(strstr(word_, "MC") ? "Nurv_8v(8K,MC,RS232)" : "Nurv_8v(8K,RS232/RS422)")->code;
        // Outside a board (a stray word such as "keyboard") the type is
        // reported as misplaced by the caller, and no record is touched.
        if (tail_->kind == PM_BOARD) {
            tail_->type = static_cast<uint8_t>(code);
            tail_->type_given = true;
        }
        // step then sees a board-type code and sets the same type again.
        return code;
    }
    // Words that are neither keywords nor board types are skipped silently.
    while (read_word()) {
        if (int code = pm_code(word_))
            return code;
    }
    return PK_NONE;
}

bool Reader::address(const Address &a, char **text, int64_t *value)
{
    if (tail_->kind != PM_BOARD)
        return fail(a.where);
    if (!read_word())
        return fail("unexpected end of file");
    // The range check comes first, so a too-long word that is also out of range reports the range.
    if (!number(0, a.max, value, a.bad, a.range))
        return false;
    // The board form shows the text in a field of this width: a longer
    // one would be cut there and saved cut.
    if (strlen(word_) > a.width)
        return fail(a.too_long);
    // A failed copy leaves the member empty and is reported as out of memory.
    return pm_set_text(text, word_) || fail("out of memory");
}

bool Reader::step(int code)
{
    int64_t v = 0;
    // Board-type codes are tried before the keywords: a type only sets the current board, it never
    // starts one.
    if (const PmBoardType *t = pm_board_type(code)) {
        if (tail_->kind != PM_BOARD)
            return fail(t->misplaced);
        tail_->type = static_cast<uint8_t>(code);
        tail_->type_given = true;
        return true;
    }
    switch (code) {
    case PK_CONFIG_BEGIN:
        return fail("unexpected config_begin\n");
    case PK_BOARD:
        return finish_record() && append(PM_BOARD);
    case PK_IO:
        if (!address({"IO port only vaild for boards", "bad number for IO port", "IO port out of range",
                         "IO port too long", PM_IO_MAX, PM_IO_WIDTH},
                &tail_->io_text, &v))
            return false;
        tail_->io = static_cast<int16_t>(v);
        tail_->io_given = true;
        return true;
    case PK_MEM:
        if (!address({"memory address only vaild for boards", "bad number for memory address",
                         "memory address out of range", "memory address too long", UINT32_MAX, PM_MEM_WIDTH},
                &tail_->mem_text, &v))
            return false;
        tail_->mem = static_cast<uint32_t>(v);
        tail_->mem_given = true;
        return true;
    // ports is accepted and ignored, and no value word is read.
    case PK_PORTS:
        return true;
    case PK_NPORTS:
        if (tail_->kind != PM_BOARD)
            return fail("nports only valid for concentrators or modules");
        if (!read_word())
            return fail("unexpected end of file");
        if (!number(0, UINT8_MAX, &v, "bad number for number of ports", "number of ports out of range"))
            return false;
        tail_->ports = static_cast<uint8_t>(v);
        tail_->ports_given = true;
        return true;
    default:
        break;
    }
    // Value records.
    const int kind = code - 3;
    if (!finish_record() || !append(kind))
        return false;
    if (pm_is_text_kind(kind)) {
        if (!read_word())
            return fail("unexpeced end of file");
        return pm_set_text(&tail_->text, word_) || fail("out of memory");
    }
    if (!read_word())
        return fail("unexpected end of file");
    // Every number value must be between 0 and INT32_MAX.
    if (!number(0, INT32_MAX, &v, bad_number_message(kind), range_message(kind)))
        return false;
    tail_->value = static_cast<int32_t>(v);
    return true;
}

int Reader::run()
{
    for (;;) {
        int code = next_keyword();
        // The comma operator records the error and then returns -1.
        if (code == PK_NONE)
            return fail("unexpected EOF"), -1;
        if (code == PK_CONFIG_BEGIN)
            break;
    }
    for (;;) {
        int code = next_keyword();
        if (code == PK_NONE)
            return fail("unexpected EOF"), -1;
        // config_end returns 0 without a finish_record check on the last record.
        if (code == PK_CONFIG_END)
            return 0;
        if (!step(code))
            return -1;
    }
}

void line(FILE *fp, const char *prefix, const char *suffix, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void line(FILE *fp, const char *prefix, const char *suffix, const char *format, ...)
{
    // Text longer than 255 characters is cut by vsnprintf before emit_line adds the prefix and
    // suffix.
    char text[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    emit_line(fp, prefix, text, suffix);
}

}  // namespace

const char *pm_word(int code)
{
    // The first entry with a code wins, so PK_MEM comes out as "mem", not "memory".
    for (const Keyword &k : keywords)
        if (k.code == code)
            return k.word;
    if (const PmBoardType *t = pm_board_type(code))
        return t->word;
    return "unknown";
}

int pm_code(const char *word)
{
    for (const Keyword &k : keywords)
        if (strcmp(k.word, word) == 0)
            return k.code;
    // Returns 0 for a word that is neither a keyword nor an exactly spelled board type.
    return board_type_code(word);
}

std::string pm_parse_message(const PmParseError &error)
{
    return "parse, line " + std::to_string(error.line) + ": " + error.message + "\n";
}

int pm_read_config(FILE *fp, PmParseError *error) { return Reader(fp, error).run(); }

int pm_write_config(FILE *fp, const char *prefix, const char *suffix, int boards)
{
    line(fp, prefix, suffix, "%s", pm_word(PK_CONFIG_BEGIN));
    int written = 0;
    // BOARDS counts board records only; value records in between are skipped here.
    for (const PmRecord *r = pm_head.next; r && written < boards; r = r->next) {
        if (r->kind != PM_BOARD)
            continue;
        written++;
        line(fp, prefix, suffix, "%s\t%s", pm_word(PK_BOARD), pm_word(r->type));
        // The port as the unsigned 16 bits it is: 0x8000 and up must read
        // back as the same port.
        if (r->io_given)
            line(fp, prefix, suffix, "\t%s 0x%X", pm_word(PK_IO), static_cast<unsigned>(static_cast<uint16_t>(r->io)));
        if (r->mem_given) {
            // The text as it was read is preferred; without it mem is written as six hex digits,
            // e.g. 851968 as 0x0D0000.
            if (r->mem_text && *r->mem_text)
                line(fp, prefix, suffix, "\t%s %s", pm_word(PK_MEM), r->mem_text);
            else
                line(fp, prefix, suffix, "\t%s 0x%06X", pm_word(PK_MEM), static_cast<unsigned>(r->mem));
        }
        if (r->ports_given)
            line(fp, prefix, suffix, "\t%s %d", pm_word(PK_NPORTS), r->ports);
    }
    // Value records are written in list order whatever BOARDS is, after all the boards.
    for (const PmRecord *r = pm_head.next; r; r = r->next) {
        if (pm_is_text_kind(r->kind)) {
            // Without its text the keyword would take the next line's word.
            if (r->text && *r->text)
                line(fp, prefix, suffix, "%s %s", pm_word(r->kind + 3), r->text);
        } else if (pm_is_value_kind(r->kind)) {
            line(fp, prefix, suffix, "%s %d", pm_word(r->kind + 3), r->value);
        }
    }
    line(fp, prefix, suffix, "%s", pm_word(PK_CONFIG_END));
    // Returns -1 if any write on the stream failed.
    return ferror(fp) ? -1 : 0;
}

// For example, "pczz.conf" gives "pczz.conf.bak".
std::string pm_backup_path(const char *conf) { return std::string(conf) + ".bak"; }

bool pm_write_backup(const char *conf, int boards)
{
    return write_atomic(
        pm_backup_path(conf).c_str(), [boards](FILE *f) { return pm_write_config(f, "", "", boards) == 0; });
}

// The configuration file is replaced only by the copy of a complete .bak.
bool pm_publish_backup(const char *conf) { return copy_atomic(pm_backup_path(conf).c_str(), conf); }
