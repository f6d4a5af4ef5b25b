// The board screen: one form page per board, rebuilt from the tree whenever
// the set of fields changes. The screen only reads and writes fields; the
// tree edits live in savebrd.cpp.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/common.h"
#include "support/ui/form_screen.h"
#include "support/ui/keys.h"
#include "support/ui/popup.h"
#include "vexainst/dialogue.h"
#include "vexainst/runstate.h"

namespace {
// Field kinds stored in each field's Info; they locate fields by page and choose help files.
// help_file also answers 12, which has no name here and no field built in this file.
enum Kind {
    K_COUNT = 1,
    K_BOARD = 3,
    K_TYPE = 5,
    K_IO = 7,
    K_TTY = 8,
    K_MEM = 9,
    K_MODS = 11,
    K_METHOD = 13,
    K_STATUS = 21,
    K_DIM = 22,
    K_LABEL = 99,
};

using List = const char *const *;
// Choices for the one-character count field; counts above nine are shown as "*" and do not appear
// here.
const char *const count_list[] = {"1", "2", "3", "4", "5", "6", "7", nullptr};
// Row n lists the board numbers 1 to n for a form of n pages; build_page caps the row index at 7.
const char *const board_lists[8][8] = {
    {nullptr},
    {"1", nullptr},
    {"1", "2", nullptr},
    {"1", "2", "3", nullptr},
    {"1", "2", "3", "4", nullptr},
    {"1", "2", "3", "4", "5", nullptr},
    {"1", "2", "3", "4", "5", "6", nullptr},
    {"1", "2", "3", "4", "5", "6", "7", nullptr},
};
const char *const mc_types[] = {"Nurv_K/Z_(MC)", "Nurv_Zvm_(MC)", "Nurv_VEX/Z_(MC)", "Nurv_Gridlet_(MC)", nullptr};
const char *const at_types[] = {"Nurv_K/Z_(ISA)", "Nurv_K/Z_(EISA)", "Nurv_Zvm_(ISA)", "Nurv_Zvm_(EISA)",
    "Nurv_VEX/Z_(ISA)", "Nurv_VEX/Z_(EISA)", "Nurv_VEX/Z_(PCI)", "Nurv_Gridlet_(ISA)", "Nurv_Gridlet_(EISA)", nullptr};
// Default I/O choices; Zvm ISA boards use zvm_io_list instead.
const char *const io_list[] = {"0x108", "0x118", "0x128", "0x208", "0x228", "0x308", "0x328", nullptr};
const char *const zvm_io_list[] = {"0x104", "0x114", "0x124", "0x204", "0x224", "0x304", "0x324", nullptr};
const char *const isa_mem[] = {"0x000A0000", "0x000C0000", "0x000C8000", "0x000D0000", "0x000D8000", "0x000E0000",
    "0x000E8000", "0x000F0000", "0x000F8000", nullptr};
const char *const eisa_mem[] = {"0x000A0000", "0x000C0000", "0x000C8000", "0x000D0000", "0x000D8000", "0x000E0000",
    "0x000E8000", "0x000F0000", "0x000F8000", "0xF0000000", "0xF1000000", "0xF2000000", "0xF3000000", "0xF4000000",
    "0xF5000000", "0xF6000000", "0xF7000000", "0xF8000000", "0xF9000000", "0xFA000000", "0xFB000000", "0xFC000000",
    "0xFD000000", "0xFE000000", "0xFF000000", nullptr};
// The trailing blanks pad each choice to its field width, so that padded_text compares equal to
// the list entry; method_list and yesno_list follow the same rule.
const char *const tty_list[] = {"Auto  ", "Manual", nullptr};
const char *const mods_list[] = {"1", "2", "3", "4", nullptr};
const char *const method_list[] = {"Basic ", "Custom", nullptr};
const char *const yesno_list[] = {"Yes", "No ", nullptr};

// nullptr for labels and for kinds without a help text, in which case F1 does nothing.
const char *help_file(int kind)
{
    switch (kind) {
    case K_COUNT:
        return "/etc/nurv/text/info/vexa_brdcnf";
    case K_BOARD:
        return "/etc/nurv/text/info/vexa_cbrd";
    case K_TYPE:
        return "/etc/nurv/text/info/vexa_brdtype";
    case K_IO:
        return "/etc/nurv/text/info/vexa_ioaddr";
    case K_TTY:
        return "/etc/nurv/text/info/vexa_idselect";
    case K_MEM:
        return "/etc/nurv/text/info/vexa_memaddr";
    case K_MODS:
        return "/etc/nurv/text/info/vexa_ebi";
    case 12:
        return "/etc/nurv/text/info/vexa_conc";
    case K_METHOD:
        return "/etc/nurv/text/info/vexa_install";
    case K_STATUS:
        return "/etc/nurv/text/info/vexa_confstatus";
    case K_DIM:
        return "/etc/nurv/text/info/vexa_dim";
    default:
        return nullptr;
    }
}

// Per-field data kept by the form screen; the defaults, K_LABEL with no list, mark a label.
struct Info {
    int kind = K_LABEL;
    int page = 0;
    List list = nullptr;
};

// The screen lives for the whole run; nothing of it is freed at the exit.
ui::FormScreen<Info> &board = *new ui::FormScreen<Info>;
// The number of board pages in the current form, set by rebuild from the tree.
int pages = 0;

using ui::Outcome;

// The board screen's keys; the loop around them is the dialogue's.
struct BoardKeys {
    bool type_changed = false;  // the type field took another choice
    std::string built_count;    // the count field's text when the form was built
    Outcome next_choice(int key);
    Outcome leave_field(int key);
    Outcome abort(int key);
    Outcome help(int key);
    Outcome choices(int key);
    Outcome next_board(int key);
    Outcome show_board(int key);
    Outcome go_on(int key);
    // Both enables F3 and Page Down through the key table and picks the legend, so the two always
    // agree.
    bool several_boards() const { return pages > 1; }
    void show_legend() const { ::show_legend(several_boards() ? Legend::BoardMore : Legend::BoardLast); }
    void refresh() const { board.refresh(); }
    WINDOW *key_window() const { return board.win(); }
} keys;

// A count in a one-character field; more than nine boards show as "*".
std::string count_text(int n) { return n <= 9 ? std::to_string(n) : "*"; }

const Info &info_of(const FIELD *f) { return board.info(f); }

FIELD *field_at(int page, int kind)
{
    return board.find_if([&](const Info &in) { return in.page == page && in.kind == kind; });
}

std::string text_of(const FIELD *f) { return board.trimmed(f); }

// The field text padded to the field's width, as the choice lists have it.
std::string padded_text(FIELD *f) { return board.text(f); }

// build_page passes page > 0 as first only for the first label of each page.
FIELD *add_label(int page, int row, int col, int width, const char *text, bool first, attr_t attr)
{
    return board.label(row, col, width, text, attr, first, {K_LABEL, page, nullptr});
}

FIELD *add_value(int page, int row, int col, int width, const std::string &text, int kind, List list)
{
    return board.value(row, col, width, text, {kind, page, list}, true);
}

// The DIM row is offered only while this file exists; the check is repeated on each rebuild.
bool dim_offered() { return access("/stand/unix.ncrm", F_OK) == 0; }

const char *const kz_text[] = {" Basic: Quick setup for K/HUB-16 concentrators with speed",
    "of 1.2M bps and 8-Wire Direct connection. ", "Custom: Configure speed, wiring, and K/HUB-16 concentrators",
    "individually."};
const char *const grid_text[] = {" Basic: Quick setup for Gridlet concentrators with speed",
    "of 1.2M bps and 8-Wire Direct connection. ", "Custom: Configure speed, wiring, and Gridlet",
    "concentrators individually."};
const char *const vex_text[] = {" Basic: Quick setup for VEX/HUB-16 concentrators with speed",
    "of 10M bps and 8-Wire Direct connection.  ", "Custom: Configure speed, wiring, VEX/HUB-16 concentrators, ",
    "and (EBI) PORTS modules individually."};

// Lays out one page; its rows depend on the bus. ISA pages have I/O and memory rows and continue
// at row 7, EISA pages have memory only and continue at row 6, and others continue at row 5. Then
// come TTY at row, modules or method at row + 1, status at row + 2 and DIM at row + 3.
void build_page(int page, NODE *b, bool dim)
{
    attr_t label = color_attr(A_NORMAL, COLOR_GREEN, COLOR_BLACK);
    attr_t white = color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK);
    int t = b->b.brdtype;
    // A Micro Channel run, or a board already of a Micro Channel type, gets the Micro Channel type
    // list.
    bool mc_list = run.microchannel || is_mc_vexa_type(t);
    const char *name = board_type_name(t);
    // The table name of the type; otherwise the keyword name for a nonzero type; empty for type 0.
    std::string type_text = name ? name : (t ? keyword_name(t) : "");

    add_label(page, 0, 3, 39, "Total number of boards to be installed:", page > 0, label);
    add_value(page, 0, 44, 1, count_text(pages), K_COUNT, count_list);
    FIELD *cur_label = add_label(page, 3, 24, 14, "Current Board:", false, label);
    FIELD *cur = add_value(page, 3, 40, 1, count_text(page + 1), K_BOARD, board_lists[pages > 7 ? 7 : pages]);
    // With a single board, the current-board field and its label are hidden, and the field is made
    // inactive so that the cursor skips it.
    if (pages == 1) {
        field_opts_off(cur, O_VISIBLE | O_ACTIVE);
        field_opts_off(cur_label, O_VISIBLE);
    }
    add_label(page, 4, 25, 13, "Adapter Type:", false, label);
    add_value(page, 4, 40, TYPE_FIELD_WIDTH, type_text, K_TYPE, mc_list ? mc_types : at_types);

    int row;
    if (is_isa_vexa_type(t)) {
        List io = t == ZVM_ISA ? zvm_io_list : io_list;
        add_label(page, 5, 26, 12, "I/O Address:", false, label);
        add_value(page, 5, 40, 5, address_as_listed(b->b.iostr, io), K_IO, io);
        add_label(page, 6, 23, 15, "Memory Address:", false, label);
        add_value(page, 6, 40, 10, address_as_listed(b->b.memstr, isa_mem), K_MEM, isa_mem);
        row = 7;
    } else if (is_eisa_vexa_type(t)) {
        add_label(page, 5, 23, 15, "Memory Address:", false, label);
        add_value(page, 5, 40, 10, address_as_listed(b->b.memstr, eisa_mem), K_MEM, eisa_mem);
        row = 6;
    } else {
        row = 5;
    }
    add_label(page, row, 24, 15, "TTY ID Select:", false, label);
    // The TTY choice follows the run-wide auto_ids, so every page shows the same value.
    add_value(page, row, 40, 6, run.auto_ids ? "Auto  " : "Manual", K_TTY, tty_list);
    if (is_zvm_type(t)) {
        add_label(page, row + 1, 14, 24, "Number of PORTS modules:", false, label);
        add_value(page, row + 1, 40, 1, std::to_string(b->b.nmod[0]), K_MODS, mods_list);
    } else if (is_conc_board_type(t)) {
        add_label(page, row + 1, 18, 20, "Installation Method:", false, label);
        add_value(page, row + 1, 40, 6, b->b.method ? b->b.method : "", K_METHOD, method_list);
    }
    // A page of type 0 has no status row.
    if (t != 0) {
        std::string status = b->b.status ? b->b.status : "";
        // An empty status is shown as "No" except on Zvm types, which keep the field empty.
        if (status.empty() && !is_zvm_type(t))
            status = "No";
        add_label(page, row + 2, 24, 14, "Config Status:", false, label);
        add_value(page, row + 2, 40, 3, status, K_STATUS, yesno_list);
    }
    // The first row after the field rows, one further down when the DIM row is present.
    int r = row + 3;
    if (is_kzkind_type(t) && dim) {
        bool yes = b->b.dimmod && strcmp(b->b.dimmod, "Yes") == 0;
        add_label(page, row + 3, 14, 24, "DIM Module Installation:", false, label);
        add_value(page, row + 3, 40, 3, yes ? "Yes" : "No", K_DIM, yesno_list);
        r++;
    }
    const char *const *text = is_kz_type(t) ? kz_text
        : is_grid_type(t)                   ? grid_text
        : is_vexz_type(t)                   ? vex_text
                                            : nullptr;
    if (text) {
        // On a short screen the text moves up rather than losing its end.
        int last = getmaxy(board.sub()) - 1;
        // With a 20-row subwindow (last = 19) and r = 8, the text starts on row 9. With a 12-row
        // subwindow (last = 11), it starts on min(9, 8) = 8 and fills rows 8 to 11.
        int first = std::min(r + 1, last - 3);
        static const int cols[] = {2, 10, 2, 10}, widths[] = {60, 48, 60, 37};
        for (int i = 0; i < 4; i++)
            add_label(page, first + i, cols[i], widths[i], text[i], false, white);
    }
}

// Rebuilds the form from the tree; the cursor goes to the field of `kind`
// on `page` (the page's first active field when it has none).
void rebuild(int page, int kind)
{
    board.clear_fields();
    // Outside install mode, auto_ids is reset on every rebuild, so the TTY field shows Manual.
    if (!run.install_mode)
        run.auto_ids = false;
    pages = count_boards();
    run.board_count = pages;
    // Remembers the count text as built, so that later code can tell whether the user changed it.
    keys.built_count = count_text(pages);
    bool dim = dim_offered();
    int i = 0;
    for (NODE *b = first_node(); b; b = b->next)
        if (b->type == BOARD_NODE)
            build_page(i++, b, dim);
    // Clamps page into 0 to pages - 1; with no pages at all, page becomes 0.
    if (page >= pages)
        page = pages - 1;
    if (page < 0)
        page = 0;
    FIELD *target = field_at(page, kind);
    // Falls back to the count field when the page has no field of this kind or the field is
    // inactive, such as the board field when there is a single board.
    if (!target || !(field_opts(target) & O_ACTIVE))
        target = field_at(page, K_COUNT);
    // The new form holds the type from the tree, so no change is pending any more.
    keys.type_changed = false;
    board.post(target);
}

// 0 until a form has been posted.
int current_page() { return board.form ? form_page(board.form) : 0; }

void store() { SaveBrdConf(board_screen_values()); }

// Moves to the field of `kind` on `page`; false when the form refused.
bool go_to(int page, int kind) { return board.go(field_at(page, kind)); }

// The current field is skipped because it already holds the text.
void copy_to_all(int kind, const std::string &text)
{
    FIELD *cur = board.current();
    for (FIELD *f : board.all_if([&](const Info &in) { return in.kind == kind; }))
        if (f != cur)
            set_field_buffer(f, 0, text.c_str());
}

void apply_tty(FIELD *f)
{
    std::string t = padded_text(f);
    // Exact comparison with the padded choice, blanks included.
    run.auto_ids = t == "Auto  ";
    copy_to_all(K_TTY, t);
}

void apply_dim(FIELD *f)
{
    std::string t = padded_text(f);
    SetDimSetting(t.c_str());
    copy_to_all(K_DIM, t);
}

// The board count field: add or remove boards to match it.
void apply_count(FIELD *f, bool assign_ids)
{
    int page = current_page();
    int want = atoi(text_of(f).c_str());
    int have = pages;
    // Nothing happens when the text is unchanged, is not a positive number ("*" parses as 0), or
    // equals the present count.
    if (text_of(f) == keys.built_count || want <= 0 || want == have)
        return;
    if (want > have) {
        // The pages' own edits go into the tree before the rebuild.
        BoardScreenValues v = board_screen_values();
        // The count saved is the current number of pages, so this save stores the existing pages'
        // edits, and Add_Nodes then adds the rest.
        v.count = have;
        SaveBrdConf(v);
        int added = Add_Nodes(want - have);
        rebuild(page, K_COUNT);
        store();
        if (assign_ids) {
            // With automatic IDs every board is renumbered; otherwise only the new boards, indices
            // have to have + added - 1, get IDs.
            if (run.auto_ids)
                AssignIdsAll();
            else
                for (int k = have; k < have + added; k++)
                    AssignIdsBoard(k);
        }
    } else {
        // When shrinking, the tree is changed and stored first, and the form is rebuilt from it
        // last.
        RemoveBoards(want);
        store();
        if (assign_ids && run.auto_ids)
            AssignIdsAll();
        rebuild(page, K_COUNT);
    }
}

// The check when the cursor leaves a field; false keeps it there.
bool field_check()
{
    FIELD *f = board.current();
    const Info &in = info_of(f);
    int page = current_page();
    switch (in.kind) {
    case K_DIM:
        apply_dim(f);
        break;
    case K_TYPE:
        // Rebuilds only after a type change, because the page's rows depend on the type.
        if (keys.type_changed) {
            keys.type_changed = false;
            store();
            rebuild(page, K_TYPE);
        }
        break;
    case K_COUNT:
        apply_count(f, true);
        break;
    case K_IO: {
        std::string text = text_of(f);
        // A port already owned elsewhere keeps the cursor in the field.
        if (ChkIoAddr(text.c_str()))
            return false;
        bool same = false;
        // Checks every other page; each duplicate beeps and warns, and any duplicate keeps the
        // cursor in the field.
        for (int p = 0; p < pages; p++) {
            if (p == page)
                continue;
            FIELD *other = field_at(p, K_IO);
            if (other && text_of(other) == text) {
                beep();
                SameIoMsg(p, page, text.c_str());
                same = true;
            }
        }
        return !same;
    }
    case K_TTY:
        apply_tty(f);
        break;
    case K_MEM:
        // A memory conflict only warns; the result is not used, so the cursor moves on.
        ChkMemAddr(text_of(f).c_str());
        break;
    default:
        break;
    }
    return true;
}

// No entry has an empty key list, so any key not listed beeps in dispatch_key. q and Q abort from
// every field, text fields included.
const ui::Binding<BoardKeys> board_keys[] = {
    {{' ', ui::CTRL_A}, &BoardKeys::next_choice},
    {ui::NAV_KEYS, &BoardKeys::leave_field},
    {ui::QUIT_KEYS, &BoardKeys::abort},
    {{KEY_F(1)}, &BoardKeys::help},
    {{KEY_F(2)}, &BoardKeys::choices},
    {{KEY_F(3), KEY_NPAGE}, &BoardKeys::next_board, &BoardKeys::several_boards},
    {{KEY_F(4)}, &BoardKeys::show_board},
    {{KEY_F(5)}, &BoardKeys::go_on},
};

Outcome BoardKeys::next_choice(int)
{
    FIELD *f = board.current();
    int kind = info_of(f).kind;
    if (kind == K_BOARD) {
        // The board field cycles through the pages: with 3 pages, page 2 goes to page 0.
        if (!go_to((current_page() + 1) % pages, K_BOARD))
            beep();
    } else if (form_driver(board.form, REQ_NEXT_CHOICE) != E_OK) {
        beep();
    } else if (kind == K_TYPE) {
        keys.type_changed = true;
    } else if (kind == K_TTY) {
        apply_tty(f);
    } else if (kind == K_DIM) {
        apply_dim(f);
    }
    return Outcome::Stay;
}

Outcome BoardKeys::leave_field(int key)
{
    // The move runs only when field_check allows it; a refused check leaves the warning to the
    // check and adds no beep here.
    if (field_check() && !board.move(key))
        beep();
    return Outcome::Stay;
}

Outcome BoardKeys::abort(int)
{
    run.aborted = run.done = true;
    return Outcome::Abort;
}

Outcome BoardKeys::help(int)
{
    if (const char *file = help_file(info_of(board.current()).kind))
        help_page(file);
    return Outcome::Stay;
}

Outcome BoardKeys::choices(int)
{
    FIELD *f = board.current();
    const Info &in = info_of(f);
    if (!in.list) {
        beep();
        return Outcome::Stay;
    }
    int kind = in.kind;
    // Micro Channel runs, or fields built with the Micro Channel list, get mc_types.
    List list = kind == K_TYPE ? (run.microchannel || in.list == mc_types ? mc_types : at_types) : in.list;
    // The type list opens lower and further left: its texts are long.
    int i = kind == K_TYPE ? ui::choose(f, list, program_name(), 1, -20) : ui::choose(f, list, program_name());
    if (i < 0)
        return Outcome::Stay;
    // board_lists hold "1" to "n", so the index chosen is the target page.
    if (kind == K_BOARD) {
        if (!go_to(i, K_BOARD))
            beep();
        return Outcome::Stay;
    }
    // Only a type different from the padded field text marks the type as changed.
    if (padded_text(f) != list[i] && kind == K_TYPE)
        keys.type_changed = true;
    set_field_buffer(f, 0, list[i]);
    // Checks as if leaving the field, so a new type rebuilds at once and I/O and memory are
    // checked; the result is not used here.
    field_check();
    return Outcome::Stay;
}

Outcome BoardKeys::next_board(int)
{
    field_check();
    store();
    // The form refuses to leave a field whose text is none of its choices;
    // F3 goes on regardless, through a rebuild.
    int next = (current_page() + 1) % pages;
    // The rebuild posts the form with the cursor already on the next page's board field.
    if (!go_to(next, K_BOARD))
        rebuild(next, K_BOARD);
    return Outcome::Stay;
}

Outcome BoardKeys::show_board(int)
{
    FIELD *f = board.current();
    int kind = info_of(f).kind;
    int page = current_page();
    // The count is applied without assigning IDs.
    if (kind == K_COUNT)
        apply_count(f, false);
    else if (kind == K_DIM)
        apply_dim(f);
    store();
    // The form is rebuilt from the stored tree before the diagram is shown.
    rebuild(page, kind);
    show_board_diagram(current_page());
    return Outcome::Stay;
}

Outcome BoardKeys::go_on(int)
{
    int page = current_page();
    NODE *b = find_board(page);
    // Only a vexa board type has a following screen.
    if (!b || !is_vexa_type(b->b.brdtype)) {
        beep();  // no screen behind a board of another kind
        return Outcome::Stay;
    }
    MarkConfigured(page);
    // The status field shows Yes at once, before the store below reads the form.
    if (FIELD *st = field_at(page, K_STATUS))
        set_field_buffer(st, 0, "Yes");
    int kind = info_of(board.current()).kind;
    if (kind == K_COUNT || kind == K_IO || kind == K_TTY || kind == K_MEM)
        field_check();
    // field_check can rebuild the form after a count change, so page and kind are read again.
    page = current_page();
    kind = info_of(board.current()).kind;
    store();  // the next screen reads the type, method and module count from the tree
    rebuild(page, kind);
    show_legend();
    board.hide();
    // True brings the board screen back, and the invalidated legend is redrawn on the next pass of
    // the loop; false ends the dialogue as Done.
    if (open_board_subscreen(page)) {
        board.show();
        legend_invalidate();
        return Outcome::Stay;
    }
    run.done = true;
    return Outcome::Done;
}
}  // namespace

int build_board_screen()
{
    // The window is made on the first call only; later calls just rebuild the form.
    if (!board.win()) {
        board.fatal = {"Create panel1 failed in vexainst.", "Create panel1 failed in vexainst.", program_name()};
        // The window is LINES - 7 rows by COLS - 14 columns at row 5, column 7; on failure the
        // function returns 1.
        if (!board.open(LINES - 1 - 6, COLS - 14, 5, 7, " Board Configuration "))
            return 1;
    }
    if (count_boards() == 0)
        Add_Nodes(1);  // an empty file still gets one page to fill in
    rebuild(0, K_COUNT);
    return 0;
}

void show_board_screen()
{
    board.show();
    keys.show_legend();
    board.refresh();
}

void hide_board_screen()
{
    if (board.panel())
        board.hide();
}

BoardScreenValues board_screen_values()
{
    BoardScreenValues v;
    std::string count = text_of(field_at(current_page(), K_COUNT));
    // Unchanged text counts as pages, which also covers "*": with 12 boards the text "*" gives 12,
    // where atoi would give 0.
    v.count = count == keys.built_count ? pages : atoi(count.c_str());
    for (int p = 0; p < pages; p++) {
        BoardPage bp;
        bp.type = text_of(field_at(p, K_TYPE));
        bp.io = text_of(field_at(p, K_IO));
        bp.mem = text_of(field_at(p, K_MEM));
        bp.method = text_of(field_at(p, K_METHOD));
        bp.modules = text_of(field_at(p, K_MODS));
        v.pages.push_back(bp);
    }
    return v;
}

// Runs the shared key loop of keys.h with this screen's key table.
ui::Outcome run_board_screen() { return ui::run_screen<BoardKeys>(keys, board_keys); }
