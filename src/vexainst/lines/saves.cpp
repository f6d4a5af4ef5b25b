// Storing the line, concentrator and module screens into the tree.
#include <cstring>

#include "support/terminal.h"
#include "vexainst/edits.h"
#include "vexainst/lines/lines.h"
#include "vexainst/runstate.h"

namespace lines {
namespace {
// Set through set_letter_notice. While it is empty, letter_notice falls back to the screen.
LetterNotice notice;

[[noreturn]] void out_of_memory(const char *msg) { fatal_exit(msg, program_name()); }

// Line i of the board, made when missing (a stored board may lack it).
NODE *line_of(NODE *b, int i, const char *msg)
{
    // Adds lines one at a time until index i exists, which also fills any gap before i.
    while (count_children(b, LINE_NODE) <= i)
        if (!add_line(b))
            out_of_memory(msg);
    return board_line(b, i);
}

// A stored board with more than two lines: the screens show two.
void drop_extra_lines(NODE *b)
{
    while (NODE *l = board_line(b, 2))
        remove_subtree(l);
}

// Removes the concentrators of a line beyond the first `keep`, with the
// modules behind them.
void trim_concs(NODE *l, int keep)
{
    while (NODE *c = line_conc(l, keep))
        remove_subtree(c);
}

// Modules hanging directly from a line (before its first concentrator)
// belong to no concentrator the screens show.
void drop_loose_modules(NODE *l)
{
    // Walks the siblings right after the line node for as long as they are modules. It stops at
    // the first other node, such as a concentrator or the next line.
    for (NODE *n = l->next; n && n->type == MODULE_NODE;) {
        NODE *next = n->next;
        remove_node(n);
        n = next;
    }
}

struct ModuleKind {
    const char *text;
    int type, ports;
};
// A port count of 9 marks the 8vmp variant. This is how module_text later tells PORTS/8vmp apart
// from PORTS/8vm.
const ModuleKind module_kinds[] = {
    {"PORTS/16vm", T_PORTS, 16},
    {"PORTS/8vm", T_PORTS, 8},
    {"PORTS/8vmp", T_PORTS, 9},
    {"Modem/8vm", T_MODEM, 8},
    {"Modem/4vm", T_MODEM, 4},
};

const ModuleKind *module_kind(const std::string &text)
{
    std::string t = trim(text);
    for (const ModuleKind &k : module_kinds)
        if (t == k.text)
            return &k;
    return nullptr;
}

// Letter for a unit that had none before: the pool letter after the one
// handed out last (the first pool letter to start with).
char letter_after(char prev, bool have_prev)
{
    char l = have_prev ? pool_letter_after(prev) : pool_letter_after('\0');
    if (letter_exhausted(l))
        letter_notice(l);
    return l;
}
}  // namespace

void set_letter_notice(LetterNotice n) { notice = std::move(n); }

void letter_notice(char letter)
{
    if (notice)
        notice(letter);
    else
        letter_notice_on_screen(letter);
}

// Turns the board into two 8-wire direct lines with n1 and n2 concentrators. Existing
// concentrators keep their letters and get the type and speed forced. A concentrator with no port
// count gets 16, and new ones take next_free_letter. A missing board is ignored.
void SaveBasic(int board, bool kzkind, int n1, int n2)
{
    NODE *b = find_board(board);
    if (!b)
        return;
    // Basic lines store the same code as both line and link speed.
    int speed = kzkind ? SPEED_KZ_BASIC : SPEED_VEX_BASIC;
    int type = kzkind ? T_KZ : T_VEX;
    drop_extra_lines(b);
    int want[2] = {n1, n2};
    for (int i = 0; i < 2; i++) {
        NODE *l = line_of(b, i, "Failed to make new CNODE in SaveBasic");
        set_line(l, LineSpec{"8W/Direct", speed});
        drop_loose_modules(l);
        trim_concs(l, want[i]);
        for (NODE *c : concs_of(l)) {
            set_conc_type(c, type);
            set_connection(c, "8W/Direct");
            set_speed(c, speed);
            if (c->c.nports == 0)
                set_nports(c, 16);
        }
        for (int k = count_children(l, CONC_NODE); k < want[i]; k++) {
            NODE *c = add_conc(l, ConcSpec{type, "8W/Direct", speed, 16, next_free_letter()});
            if (!c)
                out_of_memory(
                    i == 0 ? "Failed to make new CNODE in SaveBasic" : "Failed to make new CNODE in SaveBasic.");
        }
    }
    // Basic concentrators carry no modules.
    while (NODE *m = board_module(b, 0))
        remove_node(m);
    recount_board(b);
}

// Rebuilds the board from scratch. First, each unit's letter and whether it is an 8-port
// concentrator are saved in tree order. Then every line, concentrator and module is removed.
// Unless auto_ids is set, new concentrators reuse the saved letters in order, along with the
// 8-port setting. Once those run out, the letters continue after the last one used.
void SaveKzCustom(int board, const LineSetting line[2])
{
    NODE *b = find_board(board);
    if (!b)
        return;
    struct Kept {
        char id;
        bool eight;
    };
    std::vector<Kept> kept;
    for (const NODE *n : units_of(static_cast<const NODE *>(b)))
        if (unit_has_id(n))
            kept.push_back({unit_id(n), n->type == CONC_NODE && n->c.nports == 8});
    while (NODE *l = board_line(b, 0))
        remove_subtree(l);
    while (NODE *u = nth_child(b, CONC_NODE, 0))
        remove_subtree(u);
    while (NODE *u = board_module(b, 0))
        remove_node(u);

    size_t next_kept = 0;
    char prev = 0;
    bool have_prev = false;
    for (int i = 0; i < 2; i++) {
        SpeedCode code = speed_code(line[i].cable, line[i].speed, false);
        std::string cable = trim(line[i].cable);
        if (cable.empty())
            cable = "8W/Direct";
        NODE *l = add_line(b, LineSpec{cable.c_str(), code.line});
        if (!l)
            out_of_memory(
                i == 0 ? "Failed to make new LNODE in SaveKzCustom." : "Failed to make new LNODE in SaveKzCustom");
        NODE *last = nullptr;
        for (int k = 0; k < line[i].conc; k++) {
            // Each concentrator gets the link code, and only the line's last concentrator is then
            // given the line code. For example, RS422 at 9600 with three concentrators gives
            // speeds 5, 5 and 17.
            NODE *c = add_conc(l, ConcSpec{T_KZ, cable.c_str(), code.link, 16});
            if (!c)
                out_of_memory("Failed to make new CNODE in SaveKzCustom");
            char id;
            if (run.auto_ids) {
                id = next_free_letter();
            } else if (next_kept < kept.size()) {
                id = kept[next_kept].id;
                if (kept[next_kept].eight)
                    set_nports(c, 8);
                next_kept++;
            } else {
                id = letter_after(prev, have_prev);
            }
            set_unit_id(c, id);
            prev = id;
            have_prev = true;
            last = c;
        }
        if (last)
            set_speed(last, code.line);
    }
    recount_board(b);
}

// Unlike SaveKzCustom, this keeps the existing concentrators with their letters and types, and
// only trims or extends them to the wanted count.
void SaveVexCustom(int board, const LineSetting line[2])
{
    NODE *b = find_board(board);
    if (!b)
        return;
    drop_extra_lines(b);
    for (int i = 0; i < 2; i++) {
        SpeedCode code = speed_code(line[i].cable, line[i].speed, true);
        std::string cable = trim(line[i].cable);
        if (cable.empty())
            cable = "8W/Direct";
        NODE *l = line_of(b, i, "Failed to make new CNODE in SaveVexCustom.");
        set_line(l, LineSpec{cable.c_str(), code.line});
        drop_loose_modules(l);
        trim_concs(l, line[i].conc);
        for (NODE *c : concs_of(l)) {
            set_connection(c, cable.c_str());
            set_speed(c, code.link);
            // An 8-port concentrator is kept at 8; any other port count is forced to 16.
            if (c->c.nports != 8)
                set_nports(c, 16);
            if (!c->c.has_type)
                set_conc_type(c, T_VEX);
        }
        NODE *appended = nullptr;
        for (int k = count_children(l, CONC_NODE); k < line[i].conc; k++) {
            NODE *c = add_conc(l, ConcSpec{T_VEX, cable.c_str(), code.link, 16, next_free_letter()});
            if (!c)
                out_of_memory("Failed to make new CNODE in SaveVexCustom.");
            appended = c;
        }
        // The line code goes only to the last newly appended concentrator. If none were appended,
        // every concentrator keeps the link code.
        if (appended)
            set_speed(appended, code.line);
    }
    recount_board(b);
}

void SetConcModelPorts(int board, int index, const std::string &model)
{
    NODE *b = find_board(board);
    NODE *c = b ? nth_child(b, CONC_NODE, index) : nullptr;
    if (c)
        set_nports(c, trim(model) == "K/HUB-8" ? 8 : 16);
}

// Concentrators are indexed across the whole board, not per line. Writing stops at the first index
// with no concentrator.
void SaveVexLineInfo(int board, const std::vector<ConcSetting> &concs)
{
    NODE *b = find_board(board);
    if (!b)
        return;
    for (size_t i = 0; i < concs.size(); i++) {
        NODE *c = nth_child(b, CONC_NODE, static_cast<int>(i));
        if (!c)
            break;
        const ConcSetting &s = concs[i];
        set_conc_type(c, trim(s.model) == "VEX/HUB-16" ? T_VEX : T_KZ);
        int at = 0;  // module place in the tree
        for (const std::string &text : s.modules) {
            const ModuleKind *k = module_kind(text);
            NODE *m = conc_module(c, at);
            // Text that names no module kind removes the module at this place without advancing
            // it. The next module then shifts into the place and is compared against the next
            // text.
            if (!k) {
                if (m)
                    remove_node(m);
                continue;
            }
            if (m) {
                set_nports(m, k->ports);
                if (!m->m.has_type)
                    set_module_type(m, k->type);
            } else {
                m = add_module(c, ModuleSpec{k->type, k->ports, next_free_letter()});
                if (!m)
                    out_of_memory("Failed to make new MNODE in SaveVexLineInfo");
            }
            at++;
        }
    }
    recount_board(b);
}

// Replaces every module on the board. Old letters are reused in their old order. Beyond those,
// each letter follows the previous one, or comes from next_free_letter when there is no previous
// one. The board is marked as having no concentrators.
void SaveZvm(int board, const std::vector<std::string> &modules)
{
    NODE *b = find_board(board);
    if (!b)
        return;
    std::vector<char> kept;
    while (NODE *m = board_module(b, 0)) {
        if (m->m.has_id)
            kept.push_back(m->m.id);
        remove_node(m);
    }
    char prev = 0;
    bool have_prev = false;
    for (size_t i = 0; i < modules.size(); i++) {
        NODE *m = add_module(b);
        if (!m)
            out_of_memory("Failed to make new MNODE in SaveZvm");
        const ModuleKind *k = module_kind(modules[i]);
        // Unknown text falls back to a 16-port PORTS module.
        set_module(m, k ? k->type : T_PORTS, k ? k->ports : 16);
        char id;
        if (i < kept.size())
            id = kept[i];
        else if (have_prev)
            id = letter_after(prev, true);
        else
            id = next_free_letter();
        set_unit_id(m, id);
        prev = id;
        have_prev = true;
    }
    b->b.nmod[0] = static_cast<uint8_t>(modules.size());
    b->b.nconc[0] = b->b.nconc[1] = 0;
    recount_board(b);
}

// Changes only the kinds of existing modules, never adding or removing any. It stops at the first
// missing module.
void UpdateZvmKinds(int board, const std::vector<std::string> &modules)
{
    NODE *b = find_board(board);
    if (!b)
        return;
    for (size_t i = 0; i < modules.size(); i++) {
        NODE *m = board_module(b, static_cast<int>(i));
        if (!m)
            break;
        const ModuleKind *k = module_kind(modules[i]);
        set_module(m, k ? k->type : T_PORTS, k ? k->ports : 16);
    }
}

void ZvmBringToCount(int board, int count)
{
    NODE *b = find_board(board);
    if (!b)
        return;
    int have = count_children(b, MODULE_NODE);
    for (int i = 0; i < have && i < count; i++) {
        NODE *m = board_module(b, i);
        // Modules without a stored port count get the 16-port PORTS default.
        if (!m->m.has_nports) {
            set_module(m, T_PORTS, 16);
        }
    }
    // Removes from the end, so the first count modules are kept.
    while (have > count)
        remove_node(board_module(b, --have));
    for (; have < count; have++) {
        // In the middle: settings or another board follow the board's group.
        bool at_end = group_last(b)->next == nullptr;
        NODE *m = add_module(b, ModuleSpec{T_PORTS, 16, next_free_letter()});
        if (!m)
            out_of_memory(at_end ? "Failed to make new MNODE in ZvmConf." : "Failed to make new MNODE in ZvmConf");
    }
    b->b.nmod[0] = static_cast<uint8_t>(count);
    recount_board(b);
}

// Reverses module_kinds by port count, with 8 ports split by module type. Texts are padded to the
// 10-character field. Unknown counts give the caller's none text.
std::string module_text(const NODE *m, const char *none)
{
    if (!m)
        return none;
    switch (m->m.nports) {
    case 4:
        return "Modem/4vm ";
    case 8:
        return m->m.modtype == T_MODEM ? "Modem/8vm " : "PORTS/8vm ";
    case 9:
        return "PORTS/8vmp";
    case 16:
        return "PORTS/16vm";
    default:
        return none;
    }
}

std::string conc_model_text(const NODE *c)
{
    // A concentrator with no stored type is shown as VEX/HUB-16.
    if (!c->c.has_type || c->c.conctype == T_VEX)
        return "VEX/HUB-16";
    return c->c.nports == 8 ? "K/HUB-8   " : "K/HUB-16  ";
}

std::vector<NODE *> board_units(int board)
{
    std::vector<NODE *> list;
    if (NODE *b = find_board(board))
        for (NODE *u : units_of(b))
            list.push_back(u);
    return list;
}

// Pairs units and letters by position, up to the shorter list. Entries outside a to z are skipped,
// so that unit keeps its current letter.
void StoreLetters(int board, const std::vector<char> &letters)
{
    std::vector<NODE *> units = board_units(board);
    for (size_t i = 0; i < units.size() && i < letters.size(); i++)
        if (letters[i] >= 'a' && letters[i] <= 'z')
            set_unit_id(units[i], letters[i]);
}

char step_letter(char letter) { return pool_letter_after(letter); }

}  // namespace lines
