// Configuration store of the vexa driver: the configuration tree, its text
// file, and the sizing values.
//
// The tree is one singly linked list of fixed-size nodes in pre-order under
// a static head node: a board, then its lines, each line followed by its
// concentrators and the modules behind each concentrator; Zvm boards carry
// their modules directly. Setting nodes follow the boards of the file they
// came from. A node belongs to the nearest node of the parent kind before it.
#pragma once
#include <cstdint>
#include <cstdio>

#include "config/board_types.h"
#include "config/sizing.h"
#include "config/words.h"

// ---------------------------------------------------------------- node kinds
enum NodeKind : int32_t {
    BOARD_NODE = 1,    // BNODE
    LINE_NODE = 2,     // LNODE
    CONC_NODE = 3,     // CNODE
    MODULE_NODE = 4,   // MNODE
    TTYNAME_NODE = 5,  // SNODE, text
    CUNAME_NODE = 6,   // SNODE, text
    PRNAME_NODE = 7,   // SNODE, text
    MAJOR_NODE = 8,    // SNODE, number from here on
    ALTPIN_NODE = 9,
    TTYSIZE_NODE = 10,
    CHSIZE_NODE = 11,
    BOARDSIZE_NODE = 12,
    SCHEDSIZE_NODE = 13,
    F2200SIZE_NODE = 14,
    VPIXSIZE_NODE = 15,
};

inline bool is_setting_kind(int kind) { return kind >= TTYNAME_NODE && kind <= VPIXSIZE_NODE; }
inline bool is_text_setting_kind(int kind) { return kind >= TTYNAME_NODE && kind <= PRNAME_NODE; }

// --------------------------------------------------------------- token codes
// Every keyword of the configuration file; board, concentrator and module
// types are stored as these codes.
enum Token : int {
    T_NONE = 0,  // end of file / not a keyword
    T_CONFIG_BEGIN = 1,
    T_CONFIG_END = 2,
    T_BOARD = 10,
    T_LINE = 63,
    T_CONC = 64,
    T_KZ = 65,
    T_VEX = 66,
    T_MODULE = 67,
    T_PORTS = 68,
    T_METHOD = 69,
    T_CUSTOM = 70,
    T_BASIC = 71,
    T_STATUS = 72,
    T_MODEM = 73,
    T_SPEED = 74,
    T_NPORTS = 75,
    T_ID = 76,
    T_CABLE = 77,
    T_CONNECT = 78,
    T_IO = 79,
    T_MEM = 80,
    T_TTYNAME = 90,
    T_CUNAME = 91,
    T_PRNAME = 92,
    T_MAJOR = 94,
    T_ALTPIN = 95,
    T_TTYSIZE = 100,
    T_CHSIZE = 101,
    T_BOARDSIZE = 102,
    T_SCHEDSIZE = 103,
    T_F2200SIZE = 104,
    T_VPIXSIZE = 105,
};

// Board types of the vexa family; the sibling families' codes and every
// fact about a type are in config/board_types.h.
enum BoardCode : int {
    KZ_ISA = 11,
    KZ_EISA = 12,
    KZ_MC = 13,
    VEXZ_ISA = 14,
    VEXZ_EISA = 15,
    VEXZ_MC = 16,
    ZVM_ISA = 17,
    ZVM_EISA = 18,
    ZVM_MC = 19,
    VEXZ_PCI = 20,
    ZVM_PCI = 21,
    GRID_ISA = 22,
    GRID_EISA = 23,
    GRID_MC = 24,
};

inline bool is_vexa_type(int t) { return type_is(t, BoardFamily::Vexa); }
inline bool is_zvm_type(int t) { return type_is(t, BoardModel::Zvm); }
inline bool is_isa_vexa_type(int t) { return is_vexa_type(t) && type_on(t, BoardBus::Isa); }
inline bool is_eisa_vexa_type(int t) { return is_vexa_type(t) && type_on(t, BoardBus::Eisa); }
inline bool is_mc_vexa_type(int t) { return is_vexa_type(t) && type_on(t, BoardBus::Mc); }
inline bool is_pci_vexa_type(int t) { return is_vexa_type(t) && type_on(t, BoardBus::Pci); }
// Boards of pczk, wavx and corv carry their ports themselves.
inline bool is_other_family_type(int t) { return type_shaped(t, BoardShape::OwnPorts); }

// --------------------------------------------------------------------- nodes
struct BNODE {
    int8_t brdtype;  // token code of the board type, 0 until set
    int16_t ioport;
    char *iostr;  // I/O port as written in the file
    uint32_t memaddr;
    char *memstr;   // memory address as written; the writer stores this
    int8_t nports;  // other families only
    char *method;   // "Basic" or "Custom"
    uint8_t has_type, has_io, has_mem, has_nports, has_method;
    uint8_t nconc[2];  // concentrators on line 1, line 2
    uint8_t nmod[2];   // modules on line 1, line 2 (Zvm: [0] only)
    char *status;      // "No" or "Yes"
    char *dimmod;      // "Yes"/"No", dialogue only, never in the file
    int32_t row;       // row in the board table, dialogue only
};

struct LNODE {
    char *cable;
    uint8_t has_cable;
    int8_t speed;
    uint8_t has_speed;
};

struct CNODE {
    int8_t conctype;  // T_KZ or T_VEX
    char *connect;
    int8_t speed;
    int8_t nports;
    char id;  // 'a'..'z'
    uint8_t has_type, has_connect, has_speed, has_nports, has_id;
};

struct MNODE {
    int8_t modtype;  // T_PORTS or T_MODEM
    int8_t nports;
    char id;
    uint8_t has_type, has_nports, has_id;
};

// Settings: `text` for kinds 5-7, `value` for kinds 8-15.
struct SNODE {
    char *text;
    int32_t value;
};

struct NODE {
    NODE *next;
    int32_t type;  // NodeKind
    union {
        BNODE b;
        LNODE l;
        CNODE c;
        MNODE m;
        SNODE s;
    };
};

// Start of the list; only its `next` is used.
extern NODE head_node;

// ---------------------------------------------------------- tree: basics
// New node of the kind, every other field zero; nullptr on exhausted memory.
// Not linked.
NODE *make_node(int kind);
// Own copy of the text; nullptr on exhausted memory (or for nullptr).
char *save_string(const char *text);
// Replaces a text field with a copy of `text` (nullptr empties it).
// Returns 0, or -1 when the copy failed (the field is then empty).
int set_text(char **field, const char *text);
// 0 when the node is complete, else 1 after reporting why via parse_error.
int check_node(const NODE *n);
int count_boards();
// Ports of other-family boards plus ports of all concentrators and modules.
int count_ports();
// Ports of one board: its concentrators' and modules' for the multi-board
// family, its own count for the other families.
int board_ports(const NODE *b);

// The port ID letter of a unit (a CNODE or an MNODE).
bool unit_has_id(const NODE *u);
char unit_id(const NODE *u);
void set_unit_id(NODE *u, char id);

// Releases every node (the programs never do; tests and tools may).
void free_tree();

// Allocator used for nodes and texts (malloc by default); tests replace it
// to provoke exhausted memory. Passing nullptr restores malloc.
void set_config_allocator(void *(*alloc)(size_t));

// ---------------------------------------------------------- tree: walking
NODE *first_node();                           // node after the head, nullptr if empty
NODE *tail_node();                            // last node, &head_node when empty
NODE *prev_node(const NODE *n);               // predecessor (&head_node for the first), nullptr if not linked
NODE *next_of_kind(const NODE *n, int kind);  // later node of the kind, nullptr
NODE *prev_of_kind(const NODE *n, int kind);  // earlier node of the kind, nullptr
NODE *first_of_kind(int kind);                // first node of the kind (e.g. a setting), nullptr

// n-th board, counted from 0 in list order; nullptr when there is none.
NODE *find_board(int n);
// Ordinal of a board node, -1 when it is not a linked board.
int board_index(const NODE *b);

// Membership by position. A board's group runs up to the next board, a
// line's up to the next line or board, a concentrator's up to the next
// concentrator, line or board. Settings inside a group belong to nobody.
//
// i-th node (from 0) of `kind` in the group of `parent`: lines of a board,
// concentrators of a board or line, modules of a board, line or concentrator.
NODE *nth_child(const NODE *parent, int kind, int i);
int count_children(const NODE *parent, int kind);
inline NODE *board_line(const NODE *b, int i) { return nth_child(b, LINE_NODE, i); }
inline NODE *line_conc(const NODE *l, int i) { return nth_child(l, CONC_NODE, i); }
inline NODE *conc_module(const NODE *c, int i) { return nth_child(c, MODULE_NODE, i); }
// Modules of a Zvm board (all modules of the board for other types).
inline NODE *board_module(const NODE *b, int i) { return nth_child(b, MODULE_NODE, i); }
// Last line, concentrator or module in the group of `n`; `n` when none.
NODE *group_last(const NODE *n);
// The board, line or concentrator (`kind`) that `n` belongs to; nullptr.
NODE *owner_of(const NODE *n, int kind);

// ---------------------------------------------------------- tree: ranges
// Nodes of some kinds in list order, from a node on up to the end of a
// group (or of the list): `for (NODE *b : boards())`. The loop must not
// unlink the node it stands on.
constexpr unsigned kind_bit(int kind) { return 1u << kind; }
constexpr unsigned UNIT_KINDS = kind_bit(CONC_NODE) | kind_bit(MODULE_NODE);
constexpr unsigned MEMBER_KINDS = kind_bit(LINE_NODE) | UNIT_KINDS;

template <class N>
class NodeRange {
public:
    // `group`: the kind whose group is walked (a structural node of that
    // kind or a higher one ends the walk); 0 for the whole list.
    NodeRange(N *from, unsigned kinds, int group) : kinds_(kinds), group_(group), first_(match(from)) { }

    class iterator {
    public:
        iterator(const NodeRange *r, N *n) : r_(r), n_(n) { }
        N *operator*() const { return n_; }
        iterator &operator++()
        {
            n_ = r_->match(n_->next);
            return *this;
        }
        bool operator==(const iterator &o) const { return n_ == o.n_; }
        bool operator!=(const iterator &o) const { return n_ != o.n_; }

    private:
        const NodeRange *r_;
        N *n_;
    };
    iterator begin() const { return {this, first_}; }
    iterator end() const { return {this, nullptr}; }
    bool empty() const { return first_ == nullptr; }

private:
    N *match(N *n) const
    {
        for (; n; n = n->next) {
            if (group_ && n->type >= BOARD_NODE && n->type <= group_)
                return nullptr;
            if (kinds_ & kind_bit(n->type))
                return n;
        }
        return nullptr;
    }
    unsigned kinds_;
    int group_;
    N *first_;
};
using Nodes = NodeRange<NODE>;
using ConstNodes = NodeRange<const NODE>;

// Every board; const_boards() for those that only read the tree.
Nodes boards();
ConstNodes const_boards();
// Concentrators and modules of the whole tree.
Nodes all_units();
ConstNodes const_all_units();
// Lines of a board; concentrators and modules of a board (or of a line, a
// concentrator); concentrators of a board or line; lines, concentrators and
// modules of a board.
inline Nodes lines_of(NODE *b) { return {b->next, kind_bit(LINE_NODE), b->type}; }
inline ConstNodes lines_of(const NODE *b) { return {b->next, kind_bit(LINE_NODE), b->type}; }
inline Nodes units_of(NODE *p) { return {p->next, UNIT_KINDS, p->type}; }
inline ConstNodes units_of(const NODE *p) { return {p->next, UNIT_KINDS, p->type}; }
inline Nodes concs_of(NODE *p) { return {p->next, kind_bit(CONC_NODE), p->type}; }
inline ConstNodes concs_of(const NODE *p) { return {p->next, kind_bit(CONC_NODE), p->type}; }
inline Nodes members_of(NODE *b) { return {b->next, MEMBER_KINDS, b->type}; }
inline ConstNodes members_of(const NODE *b) { return {b->next, MEMBER_KINDS, b->type}; }
// The last board, nullptr when there is none.
NODE *last_board();

// ---------------------------------------------------------- tree: editing
// Lines, concentrators and modules linked or unlinked by these functions
// keep their board's nconc/nmod counters equal to the list (recount_board).
void append_node(NODE *n);              // after the current tail
void insert_after(NODE *pos, NODE *n);  // pos may be &head_node
// Unlinks and releases one node (with its texts). Returns 0, -1 if not linked.
int remove_node(NODE *n);
// Removes `n` and the lines, concentrators and modules of its group;
// settings inside the group stay. Returns 0, -1 if not linked.
int remove_subtree(NODE *n);
// New line / concentrator / module at the end of the parent's group.
// add_module takes a concentrator or a Zvm board. nullptr on exhausted memory.
NODE *add_line(NODE *board);
NODE *add_conc(NODE *line);
NODE *add_module(NODE *parent);

// Typed values: each setter sets a field and its has_ flag together.
struct LineSpec {
    const char *cable;
    int speed;
};
struct ConcSpec {
    int type;  // T_KZ or T_VEX
    const char *connect;
    int speed;
    int ports;
    char id = 0;  // 0: no letter yet
};
struct ModuleSpec {
    int type;  // T_PORTS or T_MODEM
    int ports;
    char id = 0;  // 0: no letter yet
};
// The adders above, with the values set; nullptr on exhausted memory.
NODE *add_line(NODE *board, const LineSpec &s);
NODE *add_conc(NODE *line, const ConcSpec &s);
NODE *add_module(NODE *parent, const ModuleSpec &s);
void set_line(NODE *l, const LineSpec &s);
void set_conc(NODE *c, const ConcSpec &s);  // the letter only when given
void set_module(NODE *m, int type, int ports);
void set_conc_type(NODE *c, int type);
void set_module_type(NODE *m, int type);
// nports of a concentrator or module; speed of a line or concentrator;
// cable of a line, connection of a concentrator.
void set_nports(NODE *unit, int ports);
void set_speed(NODE *n, int speed);
void set_connection(NODE *n, const char *text);
// Board fields: type; I/O port and memory address from their text (the
// number as strtoul reads it); install method (nullptr: none).
void set_board_type(NODE *b, int code);
void set_board_io(NODE *b, const char *text);
void set_board_mem(NODE *b, const char *text);
void set_board_method(NODE *b, const char *method);
// Sets nconc and nmod of a board from the list.
void recount_board(NODE *b);

// ------------------------------------------------------- reader and writer
// What the reader takes; anything beyond is a parse error with its line.
// An I/O port is an unsigned 16-bit number (EISA slots use 0xzC00); a
// memory address 32 bits; numbers of ports and speeds 0 to 127; settings
// 0 to 2^31 - 1.
constexpr int64_t IO_PORT_MAX = 0xffff;
constexpr int64_t SETTING_MAX = INT32_MAX;
// Reads one configuration file into the tree, behind what it holds, up to
// and including config_end. 0 on success, -1 after one message. The stream
// is not closed.
int read_config(FILE *fp);
// Writes the whole tree; prefix and suffix go around every line (both ""
// for the configuration file). 0, or -1 when the stream reports an error.
int write_config(FILE *fp, const char *prefix, const char *suffix);
// Prints "parse, line %d: %s\n" with the reader's current line number.
void parse_error(const char *msg);
// Current line number of the reader (1 at the start of each file).
int parse_line();
// Where parse_error's messages go; nullptr restores standard error.
// Returns the previous sink.
typedef void (*ParseErrorSink)(int line, const char *msg);
ParseErrorSink set_parse_error_sink(ParseErrorSink sink);
// Keyword of a token code (first table entry with it), "unknown" if none.
const char *keyword_name(int code);
// Token code of a keyword (exact, case-sensitive), 0 when not a keyword.
int keyword_code(const char *word);
// Keyword of a setting kind (5-15), "unknown" otherwise.
const char *setting_keyword(int kind);
// The bus test the reader's board-type fallback asks (is_microchannel by
// default); nullptr restores the default. Returns the previous one.
typedef bool (*BusTest)();
BusTest set_bus_test(BusTest test);

// Family whose board type range the code lies in ("vexa", "pczk", "wavx",
// "corv"), nullptr for none.
const char *family_of_type(int brdtype);
// Board type range of a family name (contains "vex", "pcz", "wav" or
// "cor"); false when the name matches none.
bool family_range(const char *family, int *lo, int *hi);
// Device name prefixes the tree holds for a family; nullptr when none.
const char *family_ttyname(const char *family);
const char *family_cuname(const char *family);
const char *family_prname(const char *family);
bool is_microchannel();
