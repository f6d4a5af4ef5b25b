// Storing the board screen into the configuration tree; adding and removing
// boards; configuration status, DIM setting and automatic port IDs.
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/terminal.h"
#include "vexainst/edits.h"
#include "vexainst/runstate.h"

namespace {
// Add_Nodes takes the first of these seven I/O texts that no board of the tree uses yet; Zvm ISA
// and EISA boards draw from the second list.
const char *const isa_io_list[] = {"0x108", "0x118", "0x128", "0x208", "0x228", "0x308", "0x328"};
const char *const zvm_io_list[] = {"0x104", "0x114", "0x124", "0x204", "0x224", "0x304", "0x324"};

[[noreturn]] void out_of_memory(const char *msg) { fatal_exit(msg, program_name()); }

// Only spaces are stripped, at both ends; an empty or all-space text gives an empty string,
// because the last non-space is missing exactly when the first one is.
std::string trimmed(const std::string &s)
{
    size_t e = s.find_last_not_of(' ');
    size_t b = s.find_first_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

void set_io(NODE *b, const std::string &text) { set_board_io(b, text.c_str()); }

void set_mem(NODE *b, const std::string &text) { set_board_mem(b, text.c_str()); }

// Removes every line, concentrator and module of the board.
void clear_members(NODE *b)
{
    // Members directly behind the board go first; the walk below then clears members further down
    // the group, up to the next board.
    while (b->next && b->next->type >= LINE_NODE && b->next->type <= MODULE_NODE)
        remove_subtree(b->next);
    // Members behind a setting that sits inside the group.
    for (NODE *n = b->next; n && n->type != BOARD_NODE;) {
        // The next node is read before the removal so that the walk never reads a removed node.
        NODE *next = n->next;
        if (n->type >= LINE_NODE && n->type <= MODULE_NODE)
            remove_node(n);
        n = next;
    }
}

// The members a new board or a changed one gets: 8W/Direct lines,
// 16-port concentrators, 16-port ports modules.
NODE *new_line(NODE *b, int speed, const char *msg)
{
    // A null from add_line ends the program with msg, so callers of these three helpers never
    // receive null.
    NODE *l = add_line(b, LineSpec{"8W/Direct", speed});
    if (!l)
        out_of_memory(msg);
    return l;
}

NODE *new_conc(NODE *line, int type, int speed, char id, const char *msg)
{
    NODE *c = add_conc(line, ConcSpec{type, "8W/Direct", speed, 16, id});
    if (!c)
        out_of_memory(msg);
    return c;
}

NODE *new_ports_module(NODE *b, char id, const char *msg)
{
    NODE *m = add_module(b, ModuleSpec{T_PORTS, 16, id});
    if (!m)
        out_of_memory(msg);
    return m;
}

// Two lines with one concentrator each, the Basic set-up of a board.
void make_basic_lines(NODE *b, int type)
{
    // One test picks both the speed and, below, the concentrator type; each concentrator asks for
    // its own free letter.
    bool kz = is_kzkind_type(type);
    int speed = kz ? SPEED_KZ_BASIC : SPEED_VEX_BASIC;
    for (int i = 0; i < 2; i++) {
        NODE *l = new_line(b, speed, "Failed to make new LNODE in SaveBrdConf.");
        new_conc(l, kz ? T_KZ : T_VEX, speed, next_free_letter(), "Failed to make new CNODE in SaveBrdConf.");
    }
}

// Zvm board kept as Zvm: the module list follows the page's module count;
// kept modules stay as they are, new ones are 16-port ports modules with
// the pool letter after the previous module's.
void set_module_count(NODE *b, int count)
{
    // Modules go from the end: with four modules and a count of two, indexes 3 and then 2 are
    // removed, so the first count modules are kept; a count of zero or less, which atoi also gives
    // for non-numeric text, removes them all.
    int have = count_children(b, MODULE_NODE);
    while (have > count && have > 0)
        remove_subtree(board_module(b, --have));
    for (; have < count; have++) {
        // The first new module, or one after a module without an id, takes the next free letter
        // instead.
        NODE *prev = have ? board_module(b, have - 1) : nullptr;
        char id = prev && prev->m.has_id ? pool_letter_after(prev->m.id) : next_free_letter();
        new_ports_module(b, id, "Failed to make new MNODE in SaveBrdConf.");
    }
}

void store_addresses(NODE *b, int old_t, int new_t, const BoardPage &p)
{
    // The page's texts are used only where the old and new types are close enough to keep them;
    // otherwise fixed defaults are stored.
    const std::string io = trimmed(p.io), mem = trimmed(p.mem);
    bool old_known = is_vexa_type(old_t);
    // For example, MC or unknown to EISA gives I/O 0x000 and memory 0x000D00000, PCI to EISA a
    // zero memory, and any other old type keeps the page's memory.
    if (is_eisa_vexa_type(new_t)) {
        set_io(b, "0x000");
        if (is_mc_vexa_type(old_t) || !old_known)
            set_mem(b, "0x000D00000");
        else if (is_pci_vexa_type(old_t))
            set_mem(b, "0x000000000");
        else
            set_mem(b, mem);
        return;
    }
    if (is_mc_vexa_type(new_t)) {
        set_io(b, "0x000");
        set_mem(b, "0x000000000");
        return;
    }
    // ISA or PCI
    const char *fresh_io = new_t == ZVM_ISA || new_t == ZVM_PCI ? "0x324" : "0x328";
    if (is_eisa_vexa_type(old_t)) {
        set_io(b, fresh_io);
        set_mem(b, is_pci_vexa_type(new_t) ? "0x000000000" : mem);
    } else if (is_mc_vexa_type(old_t) || !old_known) {
        set_io(b, new_t == ZVM_ISA ? "0x324" : "0x328");
        set_mem(b, "0x000D00000");
    } else if (is_pci_vexa_type(old_t)) {
        // A PCI board that stays the same type gets I/O 0x0 and zero memory rather than the page's
        // texts.
        if (new_t == old_t) {
            set_io(b, "0x0");
            set_mem(b, "0x000000000");
        } else {
            set_io(b, new_t == ZVM_ISA ? "0x324" : "0x328");
            set_mem(b, "0x000D00000");
        }
    } else {  // from ISA
        // Moving into or out of Zvm ISA replaces the I/O with that family's default, for example
        // KZ ISA to Zvm ISA stores 0x324; any other ISA-to-ISA change keeps the page's I/O; the
        // page's memory is kept in every ISA case.
        bool to_zvm = new_t == ZVM_ISA && old_t != ZVM_ISA;
        bool from_zvm = old_t == ZVM_ISA && new_t != ZVM_ISA && is_isa_vexa_type(new_t);
        if (to_zvm)
            set_io(b, "0x324");
        else if (from_zvm)
            set_io(b, "0x328");
        else
            set_io(b, io);
        set_mem(b, mem);
    }
}

void store_structure(NODE *b, int old_t, int new_t, const BoardPage &p)
{
    // Four cases: Zvm stays Zvm, something becomes Zvm, a board without concentrators becomes one
    // with them, or a concentrator board stays one.
    bool old_zvm = is_zvm_type(old_t), new_zvm = is_zvm_type(new_t);
    bool old_conc = is_conc_board_type(old_t);
    if (new_zvm && old_zvm) {
        set_module_count(b, atoi(trimmed(p.modules).c_str()));
    } else if (new_zvm) {
        clear_members(b);
        new_ports_module(b, next_free_letter(), "Failed to make new MNODE in SaveBrdConf.");
        // A Zvm board stores no method, so its method flag is cleared.
        b->b.has_method = 0;
    } else if (!old_conc) {  // from Zvm, or from a type this screen does not know
        clear_members(b);
        set_board_method(b, "Basic");
        set_text(&b->b.status, "No");
        make_basic_lines(b, new_t);
    } else {
        std::string method = trimmed(p.method);
        // An empty method text leaves the stored method unchanged.
        if (!method.empty())
            set_board_method(b, method.c_str());
        // Members are kept; only a move between the K/Z and VEX/Z kinds resets every line and
        // concentrator speed and the concentrator type.
        bool to_vex = is_vexz_type(new_t) && is_kzkind_type(old_t);
        bool to_kz = is_kzkind_type(new_t) && is_vexz_type(old_t);
        if (to_vex || to_kz) {
            // A K/Z line cannot run at a VEX/Z speed: back to 1.2M.
            const int speed = to_vex ? SPEED_VEX_BASIC : SPEED_KZ_BASIC;
            for (NODE *n : members_of(b)) {
                if (n->type == LINE_NODE) {
                    set_speed(n, speed);
                } else if (n->type == CONC_NODE) {
                    set_conc_type(n, to_vex ? T_VEX : T_KZ);
                    set_speed(n, speed);
                }
            }
        }
    }
    // Runs after every case, so the board's counts match whatever members it now has.
    recount_board(b);
}

bool io_in_use(const char *text)
{
    // Addresses compare as numbers with base 0, so "0x328" and "808" match; a text that does not
    // parse counts as 0.
    for (const NODE *b : const_boards())
        if (b->b.iostr && strtoul(b->b.iostr, nullptr, 0) == strtoul(text, nullptr, 0))
            return true;
    return false;
}

// Gives the units pool letters in order from the first.
void assign_letters(const Nodes &units)
{
    const std::string &pool = letter_pool();
    size_t pos = 0;
    for (NODE *n : units) {
        // Letters cycle through the pool: with pool "abc" and five units the ids are a, b, c, a,
        // b; an empty pool gives every unit 'a'.
        set_unit_id(n, pool.empty() ? 'a' : pool[pos]);
        if (!pool.empty())
            pos = (pos + 1) % pool.size();
    }
}
}  // namespace

int board_type_code(const char *text)
{
    if (!text)
        return 0;
    std::string t(text);
    // Trailing spaces are cut, leading ones are not; an all-space text becomes empty and matches
    // no keyword.
    t.resize(t.find_last_not_of(' ') == std::string::npos ? 0 : t.find_last_not_of(' ') + 1);
    // Only Vexa-family keywords match, so 0 means null, unknown or another family's text, which
    // SaveBrdConf takes as leave the board alone.
    for (const BoardType *bt = board_types_begin(); bt != board_types_end(); bt++)
        if (bt->family == BoardFamily::Vexa && t == bt->keyword)
            return bt->code;
    return 0;
}

std::string address_as_listed(const char *stored, const char *const *list)
{
    if (!stored)
        return "";
    char *end = nullptr;
    unsigned long v = strtoul(stored, &end, 0);
    // The whole text must parse: end equal to stored rejects an empty text, a non-null end
    // character rejects trailing junk.
    if (end && *end == '\0' && end != stored)
        for (const char *const *p = list; *p; p++)
            if (strtoul(*p, nullptr, 0) == v)
                return *p;
    return stored;
}

const char *board_type_name(int code)
{
    const BoardType *t = board_type(code);
    // Null both for an unknown code and for a known code of another family.
    return t && t->family == BoardFamily::Vexa ? t->keyword : nullptr;
}

void SaveBrdConf(const BoardScreenValues &v)
{
    // The count comes from the screen even when fewer pages or boards exist; pages pair with
    // boards in tree order and the loop stops at the smaller of count and page total.
    run.board_count = v.count;
    int i = 0;
    for (NODE *b : boards()) {
        if (i >= v.count || i >= static_cast<int>(v.pages.size()))
            break;
        const BoardPage &p = v.pages[i++];
        int new_t = board_type_code(p.type.c_str());
        // The old type is read before set_board_type overwrites it; both store steps need it.
        int old_t = b->b.brdtype;
        // A text this screen does not know leaves the board as it is.
        if (new_t == 0)
            continue;
        set_board_type(b, new_t);
        store_addresses(b, old_t, new_t, p);
        store_structure(b, old_t, new_t, p);
    }
}

int Add_Nodes(int count)
{
    NODE *last = last_board();
    // New boards copy the last board's type when it is a Vexa type, else use KZ_ISA, and copy its
    // memory text, falling back to 0x000D0000.
    int type = last ? int(last->b.brdtype) : int(KZ_ISA);
    if (!is_vexa_type(type))
        type = KZ_ISA;
    std::string mem = last && last->b.memstr ? last->b.memstr : "0x000D0000";
    // In front of the first tty name setting; without one, behind the last
    // board's group (or at the start of an empty tree).
    NODE *pos = nullptr;
    NODE *tty = first_of_kind(TTYNAME_NODE);
    // Each new board goes behind the previous new one's group, since pos moves to group_last after
    // each insertion.
    if (tty)
        pos = prev_node(tty);
    else
        pos = last ? group_last(last) : &head_node;

    const char *const *list = type == ZVM_ISA || type == ZVM_EISA ? zvm_io_list : isa_io_list;
    int added = 0;
    for (int k = 0; k < count; k++) {
        NODE *b = make_node(BOARD_NODE);
        if (!b)
            out_of_memory("addnode - Out of Memory in Add_Nodes");
        set_board_type(b, type);
        if (is_mc_vexa_type(type)) {
            set_io(b, "0x000");
            set_mem(b, "0x00000000");
        } else {
            const char *io = nullptr;
            // The scan looks at boards already in the tree, including ones added in earlier
            // rounds; with all seven taken, the round number picks one, so the third new board (k
            // 2) gets the third entry.
            for (int j = 0; j < 7 && !io; j++)
                if (!io_in_use(list[j]))
                    io = list[j];
            set_io(b, io ? io : list[k % 7]);
            set_mem(b, mem);
        }
        set_text(&b->b.dimmod, last && last->b.dimmod ? last->b.dimmod : "No");
        insert_after(pos, b);
        // Method and status are set for every type except Zvm ISA, EISA and MC.
        bool zvm_modules = type == ZVM_ISA || type == ZVM_EISA || type == ZVM_MC;
        if (!zvm_modules) {
            set_board_method(b, "Basic");
            set_text(&b->b.status, "No");
        }
        if (is_zvm_type(type)) {
            new_ports_module(b, next_free_letter(), "Add_Nodes - Out of Memory in Add_Nodes");
        } else {
            // Lines at 1.2M; the concentrators get the line's speed and 16
            // ports so that the file reads back before the board's own
            // screens have been visited. Their letters come later.
            for (int i = 0; i < 2; i++) {
                NODE *l = new_line(b, SPEED_KZ_BASIC, "addnode - Out of Memory in Add_Nodes");
                // A zero id leaves the concentrator without a letter.
                new_conc(
                    l, is_vexz_type(type) ? T_VEX : T_KZ, SPEED_KZ_BASIC, 0, "addnode - Out of Memory in Add_Nodes");
            }
        }
        recount_board(b);
        pos = group_last(b);
        added++;
    }
    run.board_count = count_boards();
    return added;
}

void RemoveBoards(int keep)
{
    NODE *b;
    // The board found at keep is removed until none is found there, so every board from that
    // position onwards goes.
    while ((b = find_board(keep)) != nullptr)
        remove_subtree(b);
    run.board_count = count_boards();
}

void MarkConfigured(int board)
{
    if (NODE *b = find_board(board))
        set_text(&b->b.status, "Yes");
}

int UnconfiguredCount()
{
    int n = 0;
    for (const NODE *b : const_boards())
        if (!(b->b.status && strcmp(b->b.status, "Yes") == 0))
            n++;
    return n;
}

void SetDimSetting(const char *text)
{
    // A null text stores an empty setting; the same trimmed text goes to every board.
    std::string t = trimmed(text ? text : "");
    for (NODE *b : boards())
        set_text(&b->b.dimmod, t.c_str());
}

int DimCount()
{
    int n = 0;
    for (const NODE *b : const_boards())
        if (b->b.dimmod && strcmp(b->b.dimmod, "Yes") == 0)
            n++;
    return n;
}

// Letters start again from the pool's first for every unit of the tree; AssignIdsBoard restarts
// them for one board only, so its letters may repeat ones other boards hold.
void AssignIdsAll() { assign_letters(all_units()); }

void AssignIdsBoard(int board)
{
    if (NODE *b = find_board(board))
        assign_letters(units_of(b));
}
