// Reader and writer of the vexa configuration file.
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/vexa.h"

namespace {

// Pairs a keyword's spelling with its token code; both lookups walk the table in order.
struct Keyword {
    const char *word;
    int code;
};

// Lookup takes the first entry that matches, in either direction: the
// writer spells 64 as "conc" and 80 as "mem". Board types come from their
// own table.
const Keyword keywords[] = {
    {"config_begin", T_CONFIG_BEGIN},
    {"config_end", T_CONFIG_END},
    {"board", T_BOARD},
    {"io", T_IO},
    {"line", T_LINE},
    {"conc", T_CONC},
    {"concentrator", T_CONC},
    {"kz", T_KZ},
    {"vex", T_VEX},
    {"module", T_MODULE},
    {"id", T_ID},
    {"speed", T_SPEED},
    {"cable", T_CABLE},
    {"connect", T_CONNECT},
    {"method", T_METHOD},
    {"status", T_STATUS},
    {"Custom", T_CUSTOM},
    {"Basic", T_BASIC},
    {"mem", T_MEM},
    {"memory", T_MEM},
    {"ports", T_PORTS},
    {"modem", T_MODEM},
    {"nports", T_NPORTS},
    {"ttyname", T_TTYNAME},
    {"cuname", T_CUNAME},
    {"prname", T_PRNAME},
    {"major", T_MAJOR},
    {"altpin", T_ALTPIN},
    {"ttysize", T_TTYSIZE},
    {"chsize", T_CHSIZE},
    {"boardsize", T_BOARDSIZE},
    {"schedsize", T_SCHEDSIZE},
    {"f2200size", T_F2200SIZE},
    {"vpixsize", T_VPIXSIZE},
};

// A code counts as a board type exactly when the board type table has an entry for it. The reader
// uses this to tell a type word after "board" from the other keywords.
bool is_board_type_code(int code) { return board_type(code) != nullptr; }

// Message for a board type keyword outside a board.
const char *misplaced_message(int code)
{
    // Codes without a table entry get a generic message, so every caller has some text to report.
    const BoardType *t = board_type(code);
    return t ? t->misplaced : "unexpected board type string";
}

// Uses the same "parse, line %d: %s" format that parse_error is declared to print.
void default_sink(int line, const char *msg) { fprintf(stderr, "parse, line %d: %s\n", line, msg); }

// The sink and the bus test start at their defaults, and the setters put the defaults back for
// nullptr, so neither pointer is ever null when called.
ParseErrorSink error_sink = default_sink;
BusTest bus_test = is_microchannel;

// Reader state, reset by every read_config.
WordReader reader;
// Holds the most recent word read. next_keyword uses it to know that the word after "board" is a
// board type. read_config clears it, so a "board" at the end of an earlier file cannot carry over.
char last_word[WORD_MAX + 1];

// The word after "board" is the board type; a word that is not a keyword
// is guessed from its text and the machine's bus.
int board_type_fallback(const char *word)
{
    // The first of these strings found in the word picks the model, case-sensitively. A word
    // holding both "KZ" and "VEX" gets KZ; "myVEXboard" gets VexZ. The bus is only ever Mc or Isa,
    // depending on the bus test.
    const char *const kinds[] = {"KZ", "Zvm", "VEX"};
    const BoardModel models[] = {BoardModel::KZ, BoardModel::Zvm, BoardModel::VexZ};
    for (int i = 0; i < 3; i++)
        if (strstr(word, kinds[i]))
            return vexa_type_code(models[i], bus_test() ? BoardBus::Mc : BoardBus::Isa);
    // The -1 travels back through next_keyword, and read_config stops.
    parse_error("board type not specified");
    return -1;
}

// Next keyword's code; 0 at end of file, -1 after a message.
int next_keyword()
{
    // Same size as last_word, so copying sizeof word copies the whole buffer, terminator included.
    char word[WORD_MAX + 1];
    // Right after "board" the next word is taken even when it is not a keyword, so "board Foo"
    // sends "Foo" to the fallback. Anywhere else, words that are not keywords are skipped, and
    // these include values that no field handler consumed.
    if (strcmp(last_word, "board") == 0) {
        if (!next_word(&reader, word))
            return 0;
        // Overwriting "board" here keeps the call after this one from treating its word as a type
        // again.
        memcpy(last_word, word, sizeof word);
        int code = keyword_code(word);
        return code ? code : board_type_fallback(word);
    }
    while (next_word(&reader, word)) {
        memcpy(last_word, word, sizeof word);
        int code = keyword_code(word);
        if (code)
            return code;
    }
    return 0;
}

// Returns 0 for every code that is not a setting. read_config relies on that 0 to tell field
// keywords from record keywords.
int setting_kind(int code)
{
    switch (code) {
    case T_TTYNAME:
        return TTYNAME_NODE;
    case T_CUNAME:
        return CUNAME_NODE;
    case T_PRNAME:
        return PRNAME_NODE;
    case T_MAJOR:
        return MAJOR_NODE;
    case T_ALTPIN:
        return ALTPIN_NODE;
    case T_TTYSIZE:
        return TTYSIZE_NODE;
    case T_CHSIZE:
        return CHSIZE_NODE;
    case T_BOARDSIZE:
        return BOARDSIZE_NODE;
    case T_SCHEDSIZE:
        return SCHEDSIZE_NODE;
    case T_F2200SIZE:
        return F2200SIZE_NODE;
    case T_VPIXSIZE:
        return VPIXSIZE_NODE;
    default:
        return 0;
    }
}

// Called only for the numeric kinds 8 to 15, so the default stands for VPIXSIZE_NODE.
const char *setting_out_of_range(int kind)
{
    switch (kind) {
    case MAJOR_NODE:
        return "major number out of range";
    case ALTPIN_NODE:
        return "altpin out of range";
    case TTYSIZE_NODE:
        return "ttysize out of range";
    case CHSIZE_NODE:
        return "chsize out of range";
    case BOARDSIZE_NODE:
        return "bssize out of range";
    case SCHEDSIZE_NODE:
        return "schedsize out of range";
    case F2200SIZE_NODE:
        return "f2200size out of range";
    default:
        return "vpixsize out of range";
    }
}

// Same kind mapping as setting_out_of_range, but for words that are not numbers at all.
const char *bad_setting_number(int kind)
{
    switch (kind) {
    case MAJOR_NODE:
        return "bad number for major number";
    case ALTPIN_NODE:
        return "bad number for altpin";
    case TTYSIZE_NODE:
        return "bad number for ttysize";
    case CHSIZE_NODE:
        return "bad number for chsize";
    case BOARDSIZE_NODE:
        return "bad number for bssize";
    case SCHEDSIZE_NODE:
        return "bad number for schedsize";
    case F2200SIZE_NODE:
        return "bad number for f2200size";
    default:
        return "bad number for vpixsize";
    }
}

// Reads a value word; reports "unexpected end of file" when there is none.
bool value_word(char word[WORD_MAX + 1], const char *eof_message = "unexpected end of file")
{
    // Takes the next word whatever it is, keyword or not. "cable line" therefore stores "line" as
    // the cable.
    if (next_word(&reader, word))
        return true;
    parse_error(eof_message);
    return false;
}

// Reads a numeric value word for a field that holds LO to HI; a value
// outside is an error, never cut to the field's width.
bool number_word(
    char word[WORD_MAX + 1], int64_t lo, int64_t hi, int64_t *value, const char *bad_message, const char *range_message)
{
    // parse_in_range sorts the word into three outcomes; the default branch is the out-of-range
    // one. For example, "speed 200" against the 0 to 127 range gets the range message and is never
    // cut down to fit the int8_t field.
    if (!value_word(word))
        return false;
    switch (parse_in_range(word, lo, hi, value)) {
    case NumberWord::Ok:
        return true;
    case NumberWord::NotNumber:
        parse_error(bad_message);
        return false;
    default:
        parse_error(range_message);
        return false;
    }
}

}  // namespace

// The board type table is searched first, so a board code gets its own keyword. Other codes get
// their first matching entry: T_CONC gives "conc" and T_MEM gives "mem", while "concentrator" and
// "memory" are only ever read.
const char *keyword_name(int code)
{
    if (const BoardType *t = board_type(code))
        return t->keyword;
    for (const Keyword &k : keywords)
        if (k.code == code)
            return k.word;
    return "unknown";
}

// The keyword table is searched before the board types. Matching is exact and case-sensitive, so
// "Conc" returns 0.
int keyword_code(const char *word)
{
    for (const Keyword &k : keywords)
        if (strcmp(k.word, word) == 0)
            return k.code;
    for (const BoardType *t = board_types_begin(); t != board_types_end(); t++)
        if (strcmp(t->keyword, word) == 0)
            return t->code;
    return 0;
}

const char *setting_keyword(int kind)
{
    // Indexed by kind - TTYNAME_NODE, so this order must follow NodeKind from 5 to 15. For
    // example, kind 8 gives index 3, which is T_MAJOR, spelled "major".
    static const int codes[] = {T_TTYNAME, T_CUNAME, T_PRNAME, T_MAJOR, T_ALTPIN, T_TTYSIZE, T_CHSIZE, T_BOARDSIZE,
        T_SCHEDSIZE, T_F2200SIZE, T_VPIXSIZE};
    if (!is_setting_kind(kind))
        return "unknown";
    return keyword_name(codes[kind - TTYNAME_NODE]);
}

// Returns the sink in force before the call, so a caller can put it back afterwards.
ParseErrorSink set_parse_error_sink(ParseErrorSink sink)
{
    ParseErrorSink old = error_sink;
    error_sink = sink ? sink : default_sink;
    return old;
}

BusTest set_bus_test(BusTest test)
{
    BusTest old = bus_test;
    bus_test = test ? test : is_microchannel;
    return old;
}

// The count comes from the word reader, which word_reader_init restarts for each file.
int parse_line() { return reader.line; }

// Reports the line of the word read last, which is the word that caused the error.
void parse_error(const char *msg) { error_sink(reader.line, msg); }

// tail starts at the current end of the list, so a second file is read in behind the first. board,
// line and conc are the current parents and start empty even when earlier files left boards in the
// list. line_index is -1 before the board's first line and 0 for the first line.
int read_config(FILE *fp)
{
    word_reader_init(&reader, fp);
    last_word[0] = '\0';

    NODE *tail = tail_node();
    NODE *board = nullptr;
    NODE *line = nullptr;
    NODE *conc = nullptr;
    int line_index = -1;
    char word[WORD_MAX + 1];
    int64_t num;

    // Every word before config_begin is discarded. Running out of words first is an error.
    for (;;) {
        int code = next_keyword();
        if (code < 0)
            return -1;
        if (code == T_NONE) {
            parse_error("unexpected EOF");
            return -1;
        }
        if (code == T_CONFIG_BEGIN)
            break;
    }

    for (;;) {
        int code = next_keyword();
        if (code < 0)
            return -1;
        if (code == T_NONE) {
            parse_error("unexpected EOF");
            return -1;
        }

        // A board type word only sets the tail, so it has to come while the board is still the
        // last record. A second type word overwrites the first.
        if (is_board_type_code(code)) {
            if (tail->type != BOARD_NODE) {
                parse_error(misplaced_message(code));
                return -1;
            }
            tail->b.brdtype = (int8_t)code;
            tail->b.has_type = 1;
            continue;
        }

        // Record keywords: the node before must be complete.
        int kind = 0;
        switch (code) {
        case T_BOARD:
            kind = BOARD_NODE;
            break;
        case T_LINE:
            kind = LINE_NODE;
            break;
        case T_CONC:
            kind = CONC_NODE;
            break;
        case T_MODULE:
            kind = MODULE_NODE;
            break;
        default:
            kind = setting_kind(code);
            break;
        }
        // The record before is validated only when the next record starts, because its fields keep
        // arriving until then.
        if (kind) {
            if (check_node(tail))
                return -1;
            if (kind == LINE_NODE) {
                if (!board) {
                    parse_error("must specify board before line info");
                    return -1;
                }
                if (is_zvm_type(board->b.brdtype)) {
                    parse_error("line not vaild for PC/vm");
                    return -1;
                }
            } else if (kind == CONC_NODE) {
                if (!line) {
                    parse_error("must specify line info before concentrator");
                    return -1;
                }
            } else if (kind == MODULE_NODE) {
                if (!board) {
                    parse_error("must specify board info before EBI modules");
                    return -1;
                }
                if (is_zvm_type(board->b.brdtype)) {
                    // Modules of a Zvm board hang directly from the board; index 0 sends their
                    // count into nmod[0].
                    line_index = 0;
                } else if (!conc) {
                    parse_error("must specify concentrator info before EBI module");
                    return -1;
                }
            }
            // The node is linked by hand through tail rather than by the editing functions, so the
            // board's nconc and nmod counters are kept up to date below.
            NODE *n = make_node(kind);
            if (!n) {
                parse_error("out of memory");
                return -1;
            }
            tail->next = n;
            tail = n;

            switch (kind) {
            case BOARD_NODE:
                // Each board starts with status "No" until a status field replaces it. Clearing
                // line, conc and line_index keeps the next records from attaching to the previous
                // board's children.
                n->b.status = save_string("No");
                board = n;
                line = conc = nullptr;
                line_index = -1;
                break;
            case LINE_NODE:
                line = n;
                conc = nullptr;
                line_index++;
                break;
            case CONC_NODE:
                conc = n;
                // Line index 0 counts into slot 0, and every later line counts into slot 1; a
                // third line, index 2, still goes into slot 1.
                board->b.nconc[line_index == 0 ? 0 : 1]++;
                break;
            case MODULE_NODE:
                // A module behind a concentrator counts into its current line's slot; a Zvm module
                // counts into slot 0.
                board->b.nmod[line_index == 0 ? 0 : 1]++;
                break;
            default:
                // Text settings take the next word as it stands. Numeric ones accept 0 to
                // INT32_MAX, so the cast to int32_t keeps the value.
                if (is_text_setting_kind(kind)) {
                    if (!value_word(word, "unexpeced end of file"))
                        return -1;
                    n->s.text = save_string(word);
                    if (!n->s.text) {
                        parse_error("out of memory");
                        return -1;
                    }
                } else {
                    if (!number_word(word, 0, SETTING_MAX, &num, bad_setting_number(kind), setting_out_of_range(kind)))
                        return -1;
                    n->s.value = (int32_t)num;
                }
                break;
            }
            continue;
        }

        // Field keywords change the tail node.
        switch (code) {
        // Ends the read. Any words after config_end stay unread in the stream, which stays open.
        case T_CONFIG_END:
            return 0;
        case T_CONFIG_BEGIN:
            parse_error("unexpected config_begin\n");
            return -1;
        // These words normally arrive as the value of method, which value_word consumes. They
        // reach this case only when they stand alone, and then they do nothing.
        case T_CUSTOM:
        case T_BASIC:
            break;  // values of method, nothing on their own
        case T_IO:
            if (tail->type != BOARD_NODE) {
                parse_error("IO port only vaild for boards");
                return -1;
            }
            // The accepted range is 0 to 0xffff, but the field is int16_t. 0xfc00 is therefore
            // held as -1024, and the writer converts it back through uint16_t. The text is kept as
            // well.
            if (!number_word(word, 0, IO_PORT_MAX, &num, "bad number for IO port", "IO port out of range"))
                return -1;
            tail->b.ioport = (int16_t)num;
            set_text(&tail->b.iostr, word);
            tail->b.has_io = 1;
            break;
        case T_MEM:
            if (tail->type != BOARD_NODE) {
                parse_error("memory address only vaild for boards");
                return -1;
            }
            if (!number_word(word, 0, UINT32_MAX, &num, "bad number for memory address", "memory address out of range"))
                return -1;
            // All 32 bits are accepted. The text kept in memstr is what the writer prints when it
            // has one.
            tail->b.memaddr = (uint32_t)num;
            set_text(&tail->b.memstr, word);
            tail->b.has_mem = 1;
            break;
        case T_METHOD:
            if (tail->type != BOARD_NODE) {
                parse_error("install method only vaild for boards");
                return -1;
            }
            if (!value_word(word))
                return -1;
            set_text(&tail->b.method, word);
            tail->b.has_method = 1;
            break;
        case T_STATUS:
            if (tail->type != BOARD_NODE) {
                parse_error("config status only vaild for boards");
                return -1;
            }
            if (!value_word(word))
                return -1;
            set_text(&tail->b.status, word);
            break;
        case T_NPORTS:
            // The count is stored in whichever record is the tail, and that record's has_nports
            // flag is set.
            if (tail->type != BOARD_NODE && tail->type != CONC_NODE && tail->type != MODULE_NODE) {
                parse_error("nports only valid for concentrators or modules");
                return -1;
            }
            if (!number_word(word, 0, INT8_MAX, &num, "bad number for number of ports", "number of ports out of range"))
                return -1;
            if (tail->type == BOARD_NODE) {
                tail->b.nports = (int8_t)num;
                tail->b.has_nports = 1;
            } else if (tail->type == CONC_NODE) {
                tail->c.nports = (int8_t)num;
                tail->c.has_nports = 1;
            } else {
                tail->m.nports = (int8_t)num;
                tail->m.has_nports = 1;
            }
            break;
        case T_SPEED:
            if (tail->type != LINE_NODE && tail->type != CONC_NODE) {
                parse_error("speed valid only for lines or concentrators.");
                return -1;
            }
            if (!number_word(word, 0, INT8_MAX, &num, "bad number for line speed", "line speed out of range"))
                return -1;
            if (tail->type == LINE_NODE) {
                tail->l.speed = (int8_t)num;
                tail->l.has_speed = 1;
            } else {
                tail->c.speed = (int8_t)num;
                tail->c.has_speed = 1;
            }
            break;
        case T_CABLE:
            // Elsewhere ignored; its value is then skipped like any stray word.
            if (tail->type == LINE_NODE) {
                if (!value_word(word))
                    return -1;
                set_text(&tail->l.cable, word);
                tail->l.has_cable = 1;
            }
            break;
        // Follows the same rule as cable: connect counts only on a concentrator, and its value is
        // read only there.
        case T_CONNECT:
            if (tail->type == CONC_NODE) {
                if (!value_word(word))
                    return -1;
                set_text(&tail->c.connect, word);
                tail->c.has_connect = 1;
            }
            break;
        case T_ID:
            if (!value_word(word))
                return -1;
            // Requires exactly one lowercase letter: "b" passes, while "B" and "ab" fail.
            if (word[0] < 'a' || word[0] > 'z' || word[1] != '\0') {
                parse_error("id should be one letter, a - z");
                return -1;
            }
            if (tail->type == CONC_NODE) {
                tail->c.id = word[0];
                tail->c.has_id = 1;
            } else if (tail->type == MODULE_NODE) {
                tail->m.id = word[0];
                tail->m.has_id = 1;
            } else {
                parse_error("id only valid for concentrators or modules");
                return -1;
            }
            break;
        // Both codes (65 and 66) fit the int8_t field, and the token itself is stored as the
        // concentrator type.
        case T_KZ:
        case T_VEX:
            if (tail->type != CONC_NODE) {
                parse_error("kz only valid for concentrators");
                return -1;
            }
            tail->c.conctype = (int8_t)code;
            tail->c.has_type = 1;
            break;
        // The module type is stored as the token code itself, T_PORTS or T_MODEM.
        case T_PORTS:
        case T_MODEM:
            if (tail->type != MODULE_NODE) {
                parse_error(
                    code == T_PORTS ? "ports only valid for EBI modules" : "modem only valid for modem modules");
                return -1;
            }
            tail->m.modtype = (int8_t)code;
            tail->m.has_type = 1;
            break;
        default:
            break;
        }
    }
}

// ------------------------------------------------------------------ writer

namespace {

// Bundles the stream with the prefix and suffix that go around every line it writes.
struct Writer {
    FILE *fp;
    const char *prefix;
    const char *suffix;

    void line(const char *format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list ap;
        va_start(ap, format);
        va_list copy;
        va_copy(copy, ap);
        // A va_list cannot be used again once walked, so the length is measured on a copy. The
        // second pass then formats into a string of exactly len characters. A negative length
        // results in an empty line.
        int len = vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        std::string text(len > 0 ? (size_t)len : 0, '\0');
        if (len > 0)
            vsnprintf(text.data(), (size_t)len + 1, format, ap);
        va_end(ap);
        // Each formatted line is passed to emit_line together with the writer's prefix and suffix.
        emit_line(fp, prefix, text.c_str(), suffix);
    }
};

// A null pointer and an empty string both count as no text.
bool has_text(const char *s) { return s && *s; }

// A type of 0 (not yet set), or any code outside the table, is written as "unknown".
const char *board_type_word(int code) { return is_board_type_code(code) ? keyword_name(code) : "unknown"; }

// Only the two codes allowed for the record are spelled out; any other code is written as
// "unknown".
const char *member_type_word(int code, int a, int b) { return code == a || code == b ? keyword_name(code) : "unknown"; }

}  // namespace

int write_config(FILE *fp, const char *prefix, const char *suffix)
{
    // Output order is config_begin, then every board, line, concentrator and module in list order,
    // then all settings, then config_end. Settings are therefore grouped at the end, wherever they
    // sit in the list.
    Writer w{fp, prefix, suffix};
    w.line("%s", keyword_name(T_CONFIG_BEGIN));

    int line_no = 0;
    // Decides how far modules are indented. After a concentrator they get two extra tabs; modules
    // of a Zvm board, which follow the board directly, get none. Both a board and a line reset it.
    bool under_conc = false;
    for (NODE *n = head_node.next; n; n = n->next) {
        switch (n->type) {
        case BOARD_NODE: {
            const BNODE &b = n->b;
            w.line("%s\t%s", keyword_name(T_BOARD), board_type_word(b.brdtype));
            if (b.has_io)  // as an unsigned 16-bit port, never sign-extended
                w.line("\t%s 0x%x", keyword_name(T_IO), (unsigned)(uint16_t)b.ioport);
            if (b.has_mem) {
                // The text as it was read is preferred, so an address given in decimal is written
                // back in decimal. Without text, memaddr is written in hex.
                if (has_text(b.memstr))
                    w.line("\t%s %s", keyword_name(T_MEM), b.memstr);
                else
                    w.line("\t%s 0x%x", keyword_name(T_MEM), (unsigned)b.memaddr);
            }
            // method and status are written only for vexa family boards; nports is written only
            // for the other families.
            if (is_vexa_type(b.brdtype)) {
                if (b.has_method && has_text(b.method))
                    w.line("\t%s %s", keyword_name(T_METHOD), b.method);
                if (has_text(b.status))
                    w.line("\t%s %s", keyword_name(T_STATUS), b.status);
            }
            if (is_other_family_type(b.brdtype) && b.has_nports)
                w.line("\t%s %d", keyword_name(T_NPORTS), b.nports);
            line_no = 0;
            under_conc = false;
            break;
        }
        case LINE_NODE:
            w.line("\t%s %d", keyword_name(T_LINE), line_no++);
            if (n->l.has_cable && has_text(n->l.cable))
                w.line("\t\t%s %s", keyword_name(T_CABLE), n->l.cable);
            if (n->l.has_speed)
                w.line("\t\t%s %d", keyword_name(T_SPEED), n->l.speed);
            under_conc = false;
            break;
        case CONC_NODE: {
            const CNODE &c = n->c;
            w.line("\t\t%s %s", keyword_name(T_CONC), member_type_word(c.conctype, T_KZ, T_VEX));
            if (c.has_connect && has_text(c.connect))
                w.line("\t\t\t%s %s", keyword_name(T_CONNECT), c.connect);
            if (c.has_speed)
                w.line("\t\t\t%s %d", keyword_name(T_SPEED), c.speed);
            if (c.has_nports)
                w.line("\t\t\t%s %d", keyword_name(T_NPORTS), c.nports);
            if (c.has_id)
                w.line("\t\t\t%s %c", keyword_name(T_ID), c.id);
            under_conc = true;
            break;
        }
        case MODULE_NODE: {
            const MNODE &m = n->m;
            const char *indent = under_conc ? "\t\t" : "";
            w.line("%s\t%s %s", indent, keyword_name(T_MODULE), member_type_word(m.modtype, T_PORTS, T_MODEM));
            if (m.has_nports)
                w.line("%s\t\t%s %d", indent, keyword_name(T_NPORTS), m.nports);
            if (m.has_id)
                w.line("%s\t\t%s %c", indent, keyword_name(T_ID), m.id);
            break;
        }
        default:
            break;
        }
    }

    // A second pass over the list writes every setting after all boards.
    for (NODE *n = head_node.next; n; n = n->next) {
        if (is_text_setting_kind(n->type)) {
            // A setting without text would swallow the next word when read.
            if (has_text(n->s.text))
                w.line("%s %s", setting_keyword(n->type), n->s.text);
        } else if (is_setting_kind(n->type)) {
            // Numeric settings are written as signed decimals; the reader accepts only 0 to
            // INT32_MAX.
            w.line("%s %d", setting_keyword(n->type), n->s.value);
        }
    }

    w.line("%s", keyword_name(T_CONFIG_END));
    // Writing never stops early. The result depends only on the stream's error flag after the last
    // line.
    return ferror(fp) ? -1 : 0;
}
