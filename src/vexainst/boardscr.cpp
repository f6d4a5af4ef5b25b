// The board screen: one form page per board, rebuilt from the tree whenever
// the set of fields changes. The screen only reads and writes fields; the
// tree edits live in savebrd.cpp.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vexainst/popup.h"
#include "support/common.h"
#include "vexainst/dialogue.h"
#include "vexainst/runstate.h"

namespace {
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
const char *const count_list[] = {"1", "2", "3", "4", "5", "6", "7", nullptr};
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
const char *const at_types[] = {"Nurv_K/Z_(ISA)",     "Nurv_K/Z_(EISA)",     "Nurv_Zvm_(ISA)",
                                "Nurv_Zvm_(EISA)",    "Nurv_VEX/Z_(ISA)",    "Nurv_VEX/Z_(EISA)",
                                "Nurv_VEX/Z_(PCI)",   "Nurv_Gridlet_(ISA)",  "Nurv_Gridlet_(EISA)", nullptr};
const char *const io_list[] = {"0x108", "0x118", "0x128", "0x208", "0x228", "0x308", "0x328", nullptr};
const char *const zvm_io_list[] = {"0x104", "0x114", "0x124", "0x204", "0x224", "0x304", "0x324", nullptr};
const char *const isa_mem[] = {"0x000A0000", "0x000C0000", "0x000C8000", "0x000D0000", "0x000D8000",
                               "0x000E0000", "0x000E8000", "0x000F0000", "0x000F8000", nullptr};
const char *const eisa_mem[] = {
    "0x000A0000", "0x000C0000", "0x000C8000", "0x000D0000", "0x000D8000", "0x000E0000", "0x000E8000",
    "0x000F0000", "0x000F8000", "0xF0000000", "0xF1000000", "0xF2000000", "0xF3000000", "0xF4000000",
    "0xF5000000", "0xF6000000", "0xF7000000", "0xF8000000", "0xF9000000", "0xFA000000", "0xFB000000",
    "0xFC000000", "0xFD000000", "0xFE000000", "0xFF000000", nullptr};
const char *const tty_list[] = {"Auto  ", "Manual", nullptr};
const char *const mods_list[] = {"1", "2", "3", "4", nullptr};
const char *const method_list[] = {"Basic ", "Custom", nullptr};
const char *const yesno_list[] = {"Yes", "No ", nullptr};

const char *help_file(int kind)
{
    switch (kind) {
    case K_COUNT: return "/etc/nurv/text/info/vexa_brdcnf";
    case K_BOARD: return "/etc/nurv/text/info/vexa_cbrd";
    case K_TYPE: return "/etc/nurv/text/info/vexa_brdtype";
    case K_IO: return "/etc/nurv/text/info/vexa_ioaddr";
    case K_TTY: return "/etc/nurv/text/info/vexa_idselect";
    case K_MEM: return "/etc/nurv/text/info/vexa_memaddr";
    case K_MODS: return "/etc/nurv/text/info/vexa_ebi";
    case 12: return "/etc/nurv/text/info/vexa_conc";
    case K_METHOD: return "/etc/nurv/text/info/vexa_install";
    case K_STATUS: return "/etc/nurv/text/info/vexa_confstatus";
    case K_DIM: return "/etc/nurv/text/info/vexa_dim";
    default: return nullptr;
    }
}

struct Info {
    int kind;
    int page;
    List list;
};

WINDOW *win = nullptr, *sub = nullptr;
PANEL *brd_panel = nullptr;
FORM *form = nullptr;
std::vector<FIELD *> fields;  // nullptr-terminated while a form exists
std::vector<Info> infos;
int pages = 0;
bool type_changed = false;
std::string built_count;  // the count field's text when the form was built

// A count in a one-character field; more than nine boards show as "*".
std::string count_text(int n)
{
    return n <= 9 ? std::to_string(n) : "*";
}

const Info &info_of(const FIELD *f)
{
    static const Info none{K_LABEL, 0, nullptr};
    for (size_t i = 0; i < infos.size(); i++)
        if (fields[i] == f)
            return infos[i];
    return none;
}

FIELD *field_at(int page, int kind)
{
    for (size_t i = 0; i < infos.size(); i++)
        if (infos[i].page == page && infos[i].kind == kind)
            return fields[i];
    return nullptr;
}

std::string text_of(const FIELD *f)
{
    if (!f)
        return "";
    std::string s = field_buffer(f, 0);
    size_t e = s.find_last_not_of(' ');
    return e == std::string::npos ? "" : s.substr(0, e + 1);
}

// The field text padded to the field's width, as the choice lists have it.
std::string padded_text(FIELD *f)
{
    std::string s = text_of(f);
    int rows, cols, frow, fcol, off, nbuf;
    field_info(f, &rows, &cols, &frow, &fcol, &off, &nbuf);
    if (static_cast<int>(s.size()) < cols)
        s.append(cols - s.size(), ' ');
    return s;
}

void add_label(int page, int row, int col, int width, const char *text, bool first, attr_t attr)
{
    FIELD *f = new_label_field(row, col, width, text, attr, first);
    if (!f)
        fatal_exit("Create panel1 failed in vexainst.", run.progname.c_str());
    fields.push_back(f);
    infos.push_back({K_LABEL, page, nullptr});
}

FIELD *add_value(int page, int row, int col, int width, const std::string &text, int kind, List list)
{
    FIELD *f = new_field(1, width, row, col, 0, 1);
    if (!f)
        fatal_exit("Create panel1 failed in vexainst.", run.progname.c_str());
    set_field_type(f, TYPE_ENUM, const_cast<char **>(list), FALSE, FALSE);
    field_opts_off(f, O_AUTOSKIP);
    attr_t a = color_attr(A_NORMAL, COLOR_CYAN, COLOR_BLACK);
    set_field_fore(f, a);
    set_field_back(f, a);
    set_field_buffer(f, 0, text.c_str());
    fields.push_back(f);
    infos.push_back({kind, page, list});
    return f;
}

bool dim_offered()
{
    return access("/stand/unix.ncrm", F_OK) == 0;
}

const char *const kz_text[] = {" Basic: Quick setup for K/HUB-16 concentrators with speed",
                               "of 1.2M bps and 8-Wire Direct connection. ",
                               "Custom: Configure speed, wiring, and K/HUB-16 concentrators", "individually."};
const char *const grid_text[] = {" Basic: Quick setup for Gridlet concentrators with speed",
                                 "of 1.2M bps and 8-Wire Direct connection. ",
                                 "Custom: Configure speed, wiring, and Gridlet", "concentrators individually."};
const char *const vex_text[] = {" Basic: Quick setup for VEX/HUB-16 concentrators with speed",
                                "of 10M bps and 8-Wire Direct connection.  ",
                                "Custom: Configure speed, wiring, VEX/HUB-16 concentrators, ",
                                "and (EBI) PORTS modules individually."};

void build_page(int page, NODE *b, bool dim)
{
    attr_t label = color_attr(A_NORMAL, COLOR_GREEN, COLOR_BLACK);
    attr_t white = color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK);
    int t = b->b.brdtype;
    bool mc_list = run.microchannel || is_mc_vexa_type(t);
    const char *name = board_type_name(t);
    std::string type_text = name ? name : (t ? keyword_name(t) : "");

    add_label(page, 0, 3, 39, "Total number of boards to be installed:", page > 0, label);
    add_value(page, 0, 44, 1, count_text(pages), K_COUNT, count_list);
    add_label(page, 3, 24, 14, "Current Board:", false, label);
    FIELD *cur = add_value(page, 3, 40, 1, count_text(page + 1), K_BOARD, board_lists[pages > 7 ? 7 : pages]);
    if (pages == 1) {
        field_opts_off(cur, O_VISIBLE | O_ACTIVE);
        field_opts_off(fields[fields.size() - 2], O_VISIBLE);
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
    add_value(page, row, 40, 6, run.auto_ids ? "Auto  " : "Manual", K_TTY, tty_list);
    if (is_zvm_type(t)) {
        add_label(page, row + 1, 14, 24, "Number of PORTS modules:", false, label);
        add_value(page, row + 1, 40, 1, std::to_string(b->b.nmod[0]), K_MODS, mods_list);
    } else if (is_conc_board_type(t)) {
        add_label(page, row + 1, 18, 20, "Installation Method:", false, label);
        add_value(page, row + 1, 40, 6, b->b.method ? b->b.method : "", K_METHOD, method_list);
    }
    if (t != 0) {
        std::string status = b->b.status ? b->b.status : "";
        if (status.empty() && !is_zvm_type(t))
            status = "No";
        add_label(page, row + 2, 24, 14, "Config Status:", false, label);
        add_value(page, row + 2, 40, 3, status, K_STATUS, yesno_list);
    }
    int r = row + 3;
    if (is_kzkind_type(t) && dim) {
        bool yes = b->b.dimmod && strcmp(b->b.dimmod, "Yes") == 0;
        add_label(page, row + 3, 14, 24, "DIM Module Installation:", false, label);
        add_value(page, row + 3, 40, 3, yes ? "Yes" : "No", K_DIM, yesno_list);
        r++;
    }
    const char *const *text = is_kz_type(t) ? kz_text : is_grid_type(t) ? grid_text : is_vexz_type(t) ? vex_text : nullptr;
    if (text) {
        // On a short screen the text moves up rather than losing its end.
        int last = getmaxy(sub) - 1;
        int first = std::min(r + 1, last - 3);
        static const int cols[] = {2, 10, 2, 10}, widths[] = {60, 48, 60, 37};
        for (int i = 0; i < 4; i++)
            add_label(page, first + i, cols[i], widths[i], text[i], false, white);
    }
}

void free_form_fields()
{
    if (form) {
        unpost_form(form);
        free_form(form);
        form = nullptr;
    }
    for (FIELD *f : fields)
        if (f)
            free_field(f);
    fields.clear();
    infos.clear();
}

// Rebuilds the form from the tree; the cursor goes to the field of `kind`
// on `page` (the page's first active field when it has none).
void rebuild(int page, int kind)
{
    free_form_fields();
    if (!run.install_mode)
        run.auto_ids = false;
    pages = count_boards();
    run.board_count = pages;
    built_count = count_text(pages);
    bool dim = dim_offered();
    int i = 0;
    for (NODE *b = first_node(); b; b = b->next)
        if (b->type == BOARD_NODE)
            build_page(i++, b, dim);
    fields.push_back(nullptr);
    form = new_form(fields.data());
    if (!form)
        fatal_exit("Create panel1 failed in vexainst.", run.progname.c_str());
    set_form_win(form, win);
    set_form_sub(form, sub);
    set_field_init(form, field_enter_hook);
    set_field_term(form, field_leave_hook);
    if (page >= pages)
        page = pages - 1;
    if (page < 0)
        page = 0;
    FIELD *target = field_at(page, kind);
    if (!target || !(field_opts(target) & O_ACTIVE))
        target = field_at(page, K_COUNT);
    set_current_field(form, target);
    type_changed = false;
    post_form(form);
}

int current_page()
{
    return form ? form_page(form) : 0;
}

Legend board_legend()
{
    return pages > 1 ? Legend::BoardMore : Legend::BoardLast;
}

void store()
{
    SaveBrdConf(board_screen_values());
}

// Moves to the field of `kind` on `page`; false when the form refused.
bool go_to(int page, int kind)
{
    FIELD *f = field_at(page, kind);
    return f && set_current_field(form, f) == E_OK;
}

void copy_to_all(int kind, const std::string &text)
{
    for (size_t i = 0; i < infos.size(); i++)
        if (infos[i].kind == kind && fields[i] != current_field(form))
            set_field_buffer(fields[i], 0, text.c_str());
}

void apply_tty(FIELD *f)
{
    std::string t = padded_text(f);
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
    if (text_of(f) == built_count || want <= 0 || want == have)
        return;
    if (want > have) {
        // The pages' own edits go into the tree before the rebuild.
        BoardScreenValues v = board_screen_values();
        v.count = have;
        SaveBrdConf(v);
        int added = Add_Nodes(want - have);
        rebuild(page, K_COUNT);
        store();
        if (assign_ids) {
            if (run.auto_ids)
                AssignIdsAll();
            else
                for (int k = have; k < have + added; k++)
                    AssignIdsBoard(k);
        }
    } else {
        RemoveBoards(want);
        store();
        if (assign_ids && run.auto_ids)
            AssignIdsAll();
        rebuild(page, K_COUNT);
    }
    show_legend(board_legend());
}

// The check when the cursor leaves a field; false keeps it there.
bool field_check()
{
    FIELD *f = current_field(form);
    const Info &in = info_of(f);
    int page = current_page();
    switch (in.kind) {
    case K_DIM:
        apply_dim(f);
        break;
    case K_TYPE:
        if (type_changed) {
            type_changed = false;
            store();
            rebuild(page, K_TYPE);
        }
        break;
    case K_COUNT:
        apply_count(f, true);
        break;
    case K_IO: {
        std::string text = text_of(f);
        if (ChkIoAddr(text.c_str()))
            return false;
        bool same = false;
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
        ChkMemAddr(text_of(f).c_str());
        break;
    default:
        break;
    }
    return true;
}

// The choices popup beside the field; the chosen index, -1 when left.
int choose(FIELD *f, List list, int kind)
{
    int n = 0, width = 1;
    while (list[n]) {
        width = std::max(width, static_cast<int>(strlen(list[n])));
        n++;
    }
    int rows = n < 10 ? n : 10;
    int frows, fcols, frow, fcol, off, nbuf;
    field_info(f, &frows, &fcols, &frow, &fcol, &off, &nbuf);
    int y = frow + 6, x = fcol + width + 8;
    if (kind == K_TYPE) {
        y += 1;
        x -= 20;
    }
    int h = rows + 2, w = width + 2;
    if (y + h > LINES - 2)
        y = std::max(0, LINES - 2 - h);
    if (x + w > COLS)
        x = std::max(0, COLS - w);

    std::vector<std::string> texts;
    int current = -1;
    std::string cur = padded_text(f);
    std::string cur_trim = text_of(f);
    for (int i = 0; i < n; i++) {
        texts.emplace_back(list[i]);
        if (current < 0 && (texts.back() == cur || texts.back() == cur_trim))
            current = i;
    }
    return choice_popup(texts, rows, y, x, current, "Error return from newwin in Choices.");
}

void key_choices()
{
    FIELD *f = current_field(form);
    const Info &in = info_of(f);
    if (!in.list) {
        beep();
        return;
    }
    int kind = in.kind;
    List list = kind == K_TYPE ? (run.microchannel || in.list == mc_types ? mc_types : at_types) : in.list;
    int i = choose(f, list, kind);
    if (i < 0)
        return;
    if (kind == K_BOARD) {
        if (!go_to(i, K_BOARD))
            beep();
        return;
    }
    if (padded_text(f) != list[i] && kind == K_TYPE)
        type_changed = true;
    set_field_buffer(f, 0, list[i]);
    field_check();
}

void key_next_board()
{
    if (pages <= 1) {
        beep();
        return;
    }
    field_check();
    store();
    // The form refuses to leave a field whose text is none of its choices;
    // F3 goes on regardless, through a rebuild.
    int next = (current_page() + 1) % pages;
    if (!go_to(next, K_BOARD))
        rebuild(next, K_BOARD);
    show_legend(board_legend());
}

void key_show_board()
{
    FIELD *f = current_field(form);
    int kind = info_of(f).kind;
    int page = current_page();
    if (kind == K_COUNT)
        apply_count(f, false);
    else if (kind == K_DIM)
        apply_dim(f);
    store();
    rebuild(page, kind);
    show_board_diagram(current_page());
    show_legend(board_legend());
}

void key_continue()
{
    int page = current_page();
    NODE *b = find_board(page);
    if (!b || !is_vexa_type(b->b.brdtype)) {
        beep();  // no screen behind a board of another kind
        return;
    }
    MarkConfigured(page);
    if (FIELD *st = field_at(page, K_STATUS))
        set_field_buffer(st, 0, "Yes");
    FIELD *f = current_field(form);
    int kind = info_of(f).kind;
    if (kind == K_COUNT || kind == K_IO || kind == K_TTY || kind == K_MEM)
        field_check();
    page = current_page();
    kind = info_of(current_field(form)).kind;
    store();  // the next screen reads the type, method and module count from the tree
    rebuild(page, kind);
    show_legend(board_legend());
    hide_panel(brd_panel);
    int back = open_board_subscreen(page);
    if (back) {
        show_panel(brd_panel);
        legend_invalidate();
        show_legend(board_legend());
    } else {
        run.done = true;
    }
}
} // namespace

WINDOW *board_window()
{
    return win;
}

int build_board_screen()
{
    if (!win) {
        win = newwin(LINES - 1 - 6, COLS - 14, 5, 7);
        if (!win)
            return 1;
        sub = derwin(win, getmaxy(win) - 2, getmaxx(win) - 2, 1, 1);
        brd_panel = sub ? new_panel(win) : nullptr;
        if (!brd_panel)
            return 1;
        keypad(win, TRUE);
        attr_t black = color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK);
        fill_window(win, ' ' | black);
        wbkgdset(sub, ' ' | black);
        draw_frame(win);
        static const char title[] = " Board Configuration ";
        wattrset(win, color_attr(A_BOLD, COLOR_WHITE, COLOR_RED));
        mvwaddstr(win, 0, centre_column(win, static_cast<int>(sizeof title - 1)), title);
        wattrset(win, A_NORMAL);
    }
    if (count_boards() == 0)
        Add_Nodes(1);  // an empty file still gets one page to fill in
    rebuild(0, K_COUNT);
    return 0;
}

void show_board_screen()
{
    show_panel(brd_panel);
    show_legend(board_legend());
    pos_form_cursor(form);
    update_panels();
    doupdate();
}

void hide_board_screen()
{
    if (brd_panel)
        hide_panel(brd_panel);
}

BoardScreenValues board_screen_values()
{
    BoardScreenValues v;
    std::string count = text_of(field_at(current_page(), K_COUNT));
    v.count = count == built_count ? pages : atoi(count.c_str());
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

void board_screen_key(int key)
{
    FIELD *f = current_field(form);
    const Info &in = info_of(f);
    int kind = in.kind;
    switch (key) {
    case ' ':
    case 1:  // Control-A
        if (kind == K_BOARD) {
            if (!go_to((current_page() + 1) % pages, K_BOARD))
                beep();
        } else if (form_driver(form, REQ_NEXT_CHOICE) != E_OK) {
            beep();
        } else if (kind == K_TYPE) {
            type_changed = true;
        } else if (kind == K_TTY) {
            apply_tty(f);
        } else if (kind == K_DIM) {
            apply_dim(f);
        }
        break;
    case '\t':
    case '\r':
    case '\n':
    case KEY_ENTER:
    case KEY_UP:
    case KEY_DOWN:
    case KEY_LEFT:
    case KEY_RIGHT:
        if (field_check()) {
            bool back = key == KEY_UP || key == KEY_LEFT;
            if (form_driver(form, back ? REQ_PREV_FIELD : REQ_NEXT_FIELD) != E_OK)
                beep();
        }
        break;
    case 27:
    case 'q':
    case 'Q':
        run.aborted = run.done = true;
        break;
    case KEY_F(1):
        if (const char *file = help_file(kind)) {
            help_page(file);
            legend_invalidate();
            show_legend(board_legend());
        }
        break;
    case KEY_F(2):
        key_choices();
        break;
    case KEY_F(3):
    case KEY_NPAGE:
        key_next_board();
        break;
    case KEY_F(4):
        key_show_board();
        break;
    case KEY_F(5):
        key_continue();
        break;
    default:
        beep();
        break;
    }
    if (form && !run.done)
        pos_form_cursor(form);
}
