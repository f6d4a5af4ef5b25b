// The configuration tree: one list of nodes in pre-order under head_node.
#include <cstdlib>
#include <cstring>

#include "config/vexa.h"

// head_node is a sentinel that is never freed. The first real node is its next, which is where
// every walk starts.
NODE head_node;

static void *(*config_alloc)(size_t) = malloc;

// release_node and set_text free with free(), so a replacement allocator must return memory that
// free() accepts. A null argument restores malloc.
void set_config_allocator(void *(*alloc)(size_t)) { config_alloc = alloc ? alloc : malloc; }

NODE *make_node(int kind)
{
    NODE *n = static_cast<NODE *>(config_alloc(sizeof(NODE)));
    if (!n)
        return nullptr;
    // Zeroing leaves every has_ flag 0 and every owned pointer null. check_node reports the unset
    // fields, and release_node can free the pointers without testing them.
    memset(n, 0, sizeof(NODE));
    n->type = kind;
    return n;
}

char *save_string(const char *text)
{
    if (!text)
        return nullptr;
    size_t len = strlen(text);
    char *copy = static_cast<char *>(config_alloc(len + 1));
    if (copy)
        memcpy(copy, text, len + 1);
    return copy;
}

// The old text is freed before copying. A null text leaves the field null and returns 0. -1 is
// returned only when the copy fails, and the field is then null.
int set_text(char **field, const char *text)
{
    free(*field);
    *field = nullptr;
    if (!text)
        return 0;
    *field = save_string(text);
    return *field ? 0 : -1;
}

static void release_node(NODE *n)
{
    // Each kind frees only the strings it owns. A setting kind frees s.text only when
    // is_text_setting_kind says it carries text.
    switch (n->type) {
    case BOARD_NODE:
        free(n->b.iostr);
        free(n->b.memstr);
        free(n->b.method);
        free(n->b.status);
        free(n->b.dimmod);
        break;
    case LINE_NODE:
        free(n->l.cable);
        break;
    case CONC_NODE:
        free(n->c.connect);
        break;
    default:
        if (is_text_setting_kind(n->type))
            free(n->s.text);
        break;
    }
    free(n);
}

void free_tree()
{
    NODE *n = head_node.next;
    while (n) {
        // next is read before release_node frees n.
        NODE *next = n->next;
        release_node(n);
        n = next;
    }
    // Resetting head_node.next leaves an empty tree that can be filled again.
    head_node.next = nullptr;
}

// Only the first missing field of a node is reported. For example, an ISA vexa board with type and
// memory but no io gives "io port not specified", while an EISA vexa board needs memory but not
// io.
int check_node(const NODE *n)
{
    const char *why = nullptr;
    switch (n->type) {
    case BOARD_NODE:
        if (!n->b.has_type)
            why = "board type not specified";
        else if (is_isa_vexa_type(n->b.brdtype) && !n->b.has_io)
            why = "io port not specified";
        else if ((is_isa_vexa_type(n->b.brdtype) || is_eisa_vexa_type(n->b.brdtype)) && !n->b.has_mem)
            why = "memory address not specified";
        break;
    case LINE_NODE:
        if (!n->l.has_speed)
            why = "line speed not specified";
        break;
    case CONC_NODE:
        if (!n->c.has_type)
            why = "concentrator type not specified";
        else if (!n->c.has_speed)
            why = "concentrator line speed not specified";
        else if (!n->c.has_nports)
            why = "number of ports on concentrator not specified";
        else if (!n->c.has_id)
            why = "concentrator id letter not specified";
        break;
    case MODULE_NODE:
        if (!n->m.has_type)
            why = "EBI module type not specified";
        else if (!n->m.has_nports)
            why = "number of ports on EBI module not specified";
        else if (!n->m.has_id)
            why = "EBI module id letter not specified";
        break;
    default:
        break;
    }
    if (!why)
        return 0;
    parse_error(why);
    return 1;
}

int count_boards()
{
    int count = 0;
    for ([[maybe_unused]] const NODE *b : const_boards())
        count++;
    return count;
}

// Boards of the other families contribute their own nports. Vexa ports are summed from every
// concentrator and module in the tree.
int count_ports()
{
    int ports = 0;
    for (const NODE *b : const_boards())
        if (is_other_family_type(b->b.brdtype))
            ports += b->b.nports;
    for (const NODE *u : const_all_units())
        ports += u->type == CONC_NODE ? u->c.nports : u->m.nports;
    return ports;
}

// A vexa board's ports are those of its units; any other board's are its own nports.
int board_ports(const NODE *b)
{
    if (!is_vexa_type(b->b.brdtype))
        return b->b.nports;
    int sum = 0;
    for (const NODE *u : units_of(b))
        sum += u->type == CONC_NODE ? u->c.nports : u->m.nports;
    return sum;
}

bool unit_has_id(const NODE *u) { return u->type == CONC_NODE ? u->c.has_id : u->m.has_id; }

char unit_id(const NODE *u) { return u->type == CONC_NODE ? u->c.id : u->m.id; }

void set_unit_id(NODE *u, char id)
{
    if (u->type == CONC_NODE) {
        u->c.id = id;
        u->c.has_id = 1;
    } else {
        u->m.id = id;
        u->m.has_id = 1;
    }
}

// ------------------------------------------------------------------ walking

NODE *first_node() { return head_node.next; }

// An empty tree returns &head_node, so append_node works on an empty list too.
NODE *tail_node()
{
    NODE *n = &head_node;
    while (n->next)
        n = n->next;
    return n;
}

// Starting at head_node makes the first node's predecessor head_node. A target not in the list
// gives nullptr.
NODE *prev_node(const NODE *target)
{
    for (NODE *n = &head_node; n; n = n->next)
        if (n->next == target)
            return n;
    return nullptr;
}

NODE *next_of_kind(const NODE *n, int kind)
{
    for (NODE *p = n ? n->next : nullptr; p; p = p->next)
        if (p->type == kind)
            return p;
    return nullptr;
}

// Returns the last node of kind before target. If target is not in the list, this is the last node
// of kind in the whole list.
NODE *prev_of_kind(const NODE *target, int kind)
{
    NODE *found = nullptr;
    for (NODE *n = head_node.next; n && n != target; n = n->next)
        if (n->type == kind)
            found = n;
    return found;
}

NODE *first_of_kind(int kind)
{
    for (NODE *n = head_node.next; n; n = n->next)
        if (n->type == kind)
            return n;
    return nullptr;
}

// The index is zero-based and counts only boards; index is decremented only at board nodes.
NODE *find_board(int index)
{
    if (index < 0)
        return nullptr;
    for (NODE *n = head_node.next; n; n = n->next)
        if (n->type == BOARD_NODE && index-- == 0)
            return n;
    return nullptr;
}

// Returns -1 both for a node that is not a board and for one not in the list.
int board_index(const NODE *b)
{
    int i = 0;
    for (NODE *n = head_node.next; n; n = n->next) {
        if (n == b)
            return n->type == BOARD_NODE ? i : -1;
        if (n->type == BOARD_NODE)
            i++;
    }
    return -1;
}

// Kinds that take part in the board/line/concentrator/module nesting.
static bool structural(int kind) { return kind >= BOARD_NODE && kind <= MODULE_NODE; }

// Does `n` end the group of a node of kind `k`?
static bool ends_group(const NODE *n, int k) { return structural(n->type) && n->type <= k; }

// Kinds are numbered with the outermost level lowest. The scan stops at the next structural node
// of the parent's level or an outer one; settings do not end it. For example, with the list B, L1,
// C1, L2: nth_child(B, LINE_NODE, 1) is L2, and nth_child(L1, CONC_NODE, 1) is nullptr because L2
// ends L1's group.
NODE *nth_child(const NODE *parent, int kind, int i)
{
    if (!parent || i < 0)
        return nullptr;
    for (NODE *n = parent->next; n && !ends_group(n, parent->type); n = n->next)
        if (n->type == kind && i-- == 0)
            return n;
    return nullptr;
}

int count_children(const NODE *parent, int kind)
{
    int count = 0;
    if (!parent)
        return 0;
    for (NODE *n = parent->next; n && !ends_group(n, parent->type); n = n->next)
        if (n->type == kind)
            count++;
    return count;
}

// Returns the last structural node inside the group, or the parent itself. Because insert_after
// places the new member right after it, settings that followed that node now follow the new one.
NODE *group_last(const NODE *parent)
{
    const NODE *last = parent;
    if (structural(parent->type))
        for (NODE *n = parent->next; n && !ends_group(n, parent->type); n = n->next)
            if (structural(n->type))
                last = n;
    return const_cast<NODE *>(last);
}

// The most recent node of kind is remembered, and forgotten when an outer structural node starts a
// new group. For example, with B, L1, C1: owner_of(C1, LINE_NODE) is L1. A target not in the list
// gives nullptr.
NODE *owner_of(const NODE *target, int kind)
{
    NODE *found = nullptr;
    for (NODE *n = head_node.next; n; n = n->next) {
        if (n == target)
            return found;
        if (structural(n->type)) {
            if (n->type == kind)
                found = n;
            else if (n->type < kind)
                found = nullptr;  // a new parent of a higher level
        }
    }
    return nullptr;
}

// ------------------------------------------------------------------- ranges

Nodes boards() { return {head_node.next, kind_bit(BOARD_NODE), 0}; }

// The range starts at the first real node and yields only boards, so an empty tree gives an empty
// range.
ConstNodes const_boards() { return {head_node.next, kind_bit(BOARD_NODE), 0}; }

Nodes all_units() { return {head_node.next, UNIT_KINDS, 0}; }

ConstNodes const_all_units() { return {head_node.next, UNIT_KINDS, 0}; }

// Returns nullptr when the tree has no board.
NODE *last_board()
{
    NODE *last = nullptr;
    for (NODE *b : boards())
        last = b;
    return last;
}

// ------------------------------------------------------------------ editing

void recount_board(NODE *b)
{
    if (!b || b->type != BOARD_NODE)
        return;
    bool zvm = is_zvm_type(b->b.brdtype);
    // A Zvm board has its modules directly, so line starts at 0 and never moves: every unit counts
    // in slot 0.
    int line = zvm ? 0 : -1;
    // The counters are zeroed and rebuilt from the list each time, so repeated calls give the same
    // result.
    b->b.nconc[0] = b->b.nconc[1] = 0;
    b->b.nmod[0] = b->b.nmod[1] = 0;
    for (NODE *n = b->next; n && n->type != BOARD_NODE; n = n->next) {
        // For other boards, line is -1 before the first line, 0 on the first and 1 or more
        // afterwards. Slot 0 is therefore the first line's units, and slot 1 holds everything
        // else. For example, L1, C, C, L2, C gives nconc {2, 1}.
        int slot = line == 0 ? 0 : 1;
        if (n->type == LINE_NODE && !zvm)
            line++;
        else if (n->type == CONC_NODE)
            b->b.nconc[slot]++;
        else if (n->type == MODULE_NODE)
            b->b.nmod[slot]++;
    }
}

// Counters of the board that `n` (just linked, or about to go) belongs to.
static void recount_owner(const NODE *n)
{
    // Only nodes nested under a board change its counters; boards and settings do not trigger a
    // recount.
    if (n->type == LINE_NODE || n->type == CONC_NODE || n->type == MODULE_NODE)
        recount_board(owner_of(n, BOARD_NODE));
}

// pos must be a node in the list or head_node. The counters are recomputed after linking, so they
// include n.
void insert_after(NODE *pos, NODE *n)
{
    n->next = pos->next;
    pos->next = n;
    recount_owner(n);
}

void append_node(NODE *n) { insert_after(tail_node(), n); }

// Only this node goes; a board's members stay in the list. A node not in the list, and head_node
// itself, give -1.
int remove_node(NODE *n)
{
    NODE *prev = prev_node(n);
    if (!prev || n == &head_node)
        return -1;
    // The owner is found before unlinking, because owner_of can no longer reach n afterwards.
    NODE *board = n->type == BOARD_NODE ? nullptr : owner_of(n, BOARD_NODE);
    bool was_board = n->type == BOARD_NODE;
    prev->next = n->next;
    release_node(n);
    // After a board is removed, its former members count for the preceding board, or for none if
    // there is no preceding board.
    if (was_board)  // its members now belong to the board before it
        board = prev->type == BOARD_NODE ? prev : owner_of(prev, BOARD_NODE);
    recount_board(board);
    return 0;
}

// The structural members of n's group are freed, but its settings stay and end up after prev. For
// example, removing line L1 of B, L1, setting, C1 frees C1 and keeps the setting under B.
int remove_subtree(NODE *n)
{
    NODE *prev = prev_node(n);
    if (!prev || n == &head_node)
        return -1;
    NODE *board = n->type == BOARD_NODE ? nullptr : owner_of(n, BOARD_NODE);
    int kind = n->type;
    // Unlink the members first, keeping settings in place.
    if (structural(kind)) {
        NODE *p = n;
        // p advances only past settings. A freed member is unlinked from p first, so the loop
        // always continues from a node that is still in the list.
        while (p->next && !ends_group(p->next, kind)) {
            if (structural(p->next->type)) {
                NODE *gone = p->next;
                p->next = gone->next;
                release_node(gone);
            } else {
                p = p->next;
            }
        }
    }
    prev->next = n->next;
    release_node(n);
    recount_board(board);
    return 0;
}

// The new member goes after the last structural node of the parent's group, so it comes after
// every existing member. nullptr is returned when allocation fails.
static NODE *add_member(NODE *parent, int kind)
{
    NODE *n = make_node(kind);
    if (n)
        insert_after(group_last(parent), n);
    return n;
}

NODE *add_line(NODE *board) { return add_member(board, LINE_NODE); }

NODE *add_conc(NODE *line) { return add_member(line, CONC_NODE); }

NODE *add_module(NODE *parent) { return add_member(parent, MODULE_NODE); }

NODE *add_line(NODE *board, const LineSpec &s)
{
    NODE *l = add_line(board);
    if (l)
        set_line(l, s);
    return l;
}

NODE *add_conc(NODE *line, const ConcSpec &s)
{
    NODE *c = add_conc(line);
    if (c)
        set_conc(c, s);
    return c;
}

NODE *add_module(NODE *parent, const ModuleSpec &s)
{
    NODE *m = add_module(parent);
    if (m) {
        // An id of 0 in the spec leaves the id unset, so check_node will still report it.
        set_module(m, s.type, s.ports);
        if (s.id)
            set_unit_id(m, s.id);
    }
    return m;
}

void set_line(NODE *l, const LineSpec &s)
{
    set_connection(l, s.cable);
    set_speed(l, s.speed);
}

void set_conc(NODE *c, const ConcSpec &s)
{
    set_conc_type(c, s.type);
    set_connection(c, s.connect);
    set_speed(c, s.speed);
    set_nports(c, s.ports);
    if (s.id)
        set_unit_id(c, s.id);
}

void set_module(NODE *m, int type, int ports)
{
    set_module_type(m, type);
    set_nports(m, ports);
}

void set_conc_type(NODE *c, int type)
{
    // The type is narrowed to int8_t, so only values from -128 to 127 survive unchanged.
    c->c.conctype = static_cast<int8_t>(type);
    c->c.has_type = 1;
}

void set_module_type(NODE *m, int type)
{
    m->m.modtype = static_cast<int8_t>(type);
    m->m.has_type = 1;
}

void set_nports(NODE *u, int ports)
{
    if (u->type == CONC_NODE) {
        u->c.nports = static_cast<int8_t>(ports);
        u->c.has_nports = 1;
    } else {
        u->m.nports = static_cast<int8_t>(ports);
        u->m.has_nports = 1;
    }
}

void set_speed(NODE *n, int speed)
{
    // Any node that is not a line is treated as a concentrator, so only line and concentrator
    // nodes may be passed here.
    if (n->type == LINE_NODE) {
        n->l.speed = static_cast<int8_t>(speed);
        n->l.has_speed = 1;
    } else {
        n->c.speed = static_cast<int8_t>(speed);
        n->c.has_speed = 1;
    }
}

void set_connection(NODE *n, const char *text)
{
    if (n->type == LINE_NODE) {
        set_text(&n->l.cable, text);
        n->l.has_cable = 1;
    } else {
        set_text(&n->c.connect, text);
        n->c.has_connect = 1;
    }
}

void set_board_type(NODE *b, int code)
{
    // Board codes run up to 117, so they fit the int8_t field.
    b->b.brdtype = static_cast<int8_t>(code);
    b->b.has_type = 1;
}

void set_board_io(NODE *b, const char *text)
{
    set_text(&b->b.iostr, text);
    // strtoul with base 0 accepts hex with 0x, octal with a leading 0, or decimal. For example,
    // "0x300" gives 768 while iostr keeps the text as written.
    b->b.ioport = static_cast<int16_t>(strtoul(text, nullptr, 0));
    b->b.has_io = 1;
}

void set_board_mem(NODE *b, const char *text)
{
    set_text(&b->b.memstr, text);
    b->b.memaddr = static_cast<uint32_t>(strtoul(text, nullptr, 0));
    b->b.has_mem = 1;
}

void set_board_method(NODE *b, const char *method)
{
    set_text(&b->b.method, method);
    // A null method clears both the text and has_method.
    b->b.has_method = method ? 1 : 0;
}
