// Shared pieces of the line, concentrator, module and option screens.
#include <algorithm>
#include <cstring>
#include <menu.h>

#include "vexainst/popup.h"
#include "support/common.h"
#include "vexainst/lines/kit.h"
#include "vexainst/runstate.h"

namespace lines {

attr_t label_attr() { return color_attr(A_NORMAL, COLOR_GREEN, COLOR_BLACK); }
attr_t value_attr() { return color_attr(A_NORMAL, COLOR_CYAN, COLOR_BLACK); }
attr_t white_attr() { return color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK); }

bool FormScreen::open(int h, int w, int y, int x, const char *title)
{
    win = newwin(h, w, y, x);
    if (!win)
        return false;
    sub = derwin(win, h - 2, w - 2, 1, 1);
    panel = sub ? new_panel(win) : nullptr;
    if (!panel) {
        if (sub)
            delwin(sub);
        delwin(win);
        win = sub = nullptr;
        return false;
    }
    keypad(win, TRUE);
    fill_window(win, ' ' | white_attr());
    wbkgdset(sub, ' ' | white_attr());
    draw_frame(win);
    wattrset(win, color_attr(A_BOLD, COLOR_WHITE, COLOR_RED));
    mvwaddstr(win, 0, centre_column(win, static_cast<int>(strlen(title))), title);
    wattrset(win, A_NORMAL);
    return true;
}

FIELD *FormScreen::label(int row, int col, const char *text, attr_t attr, bool new_page)
{
    return label(row, col, static_cast<int>(strlen(text)), text, attr, new_page);
}

FIELD *FormScreen::label(int row, int col, int width, const char *text, attr_t attr, bool new_page)
{
    FIELD *f = new_label_field(row, col, width, text, attr, new_page);
    if (!f)
        fatal_exit("Error return from new_field.", run.progname.c_str());
    fields.push_back(f);
    infos.push_back({});
    return f;
}

FIELD *FormScreen::value(int row, int col, int width, const std::string &text, FieldInfo in)
{
    FIELD *f = new_field(1, width, row, col, 0, 1);
    if (!f)
        fatal_exit("Error return from new_field.", run.progname.c_str());
    if (in.list)
        set_field_type(f, TYPE_ENUM, const_cast<char **>(in.list), FALSE, FALSE);
    // Values change only through the choices, so the form never has to
    // refuse leaving a field that holds a stored text no list offers.
    field_opts_off(f, O_AUTOSKIP | O_EDIT);
    field_opts_on(f, O_PASSOK);
    set_field_fore(f, value_attr());
    set_field_back(f, value_attr());
    set_field_buffer(f, 0, text.c_str());
    fields.push_back(f);
    infos.push_back(in);
    return f;
}

void FormScreen::post(FIELD *first)
{
    fields.push_back(nullptr);
    form = new_form(fields.data());
    fields.pop_back();
    if (!form)
        fatal_exit("Error return from new_form.", run.progname.c_str());
    set_form_win(form, win);
    set_form_sub(form, sub);
    set_field_init(form, field_enter_hook);
    set_field_term(form, field_leave_hook);
    if (first)
        set_current_field(form, first);
    post_form(form);
}

void FormScreen::close()
{
    if (form) {
        unpost_form(form);
        free_form(form);
        form = nullptr;
    }
    for (FIELD *f : fields)
        free_field(f);
    fields.clear();
    infos.clear();
    if (panel) {
        hide_panel(panel);
        del_panel(panel);
        panel = nullptr;
    }
    if (sub)
        delwin(sub);
    if (win)
        delwin(win);
    win = sub = nullptr;
}

const FieldInfo &FormScreen::info(const FIELD *f) const
{
    static const FieldInfo none;
    for (size_t i = 0; i < fields.size(); i++)
        if (fields[i] == f)
            return infos[i];
    return none;
}

std::string FormScreen::text(const FIELD *f) const
{
    if (!f)
        return "";
    std::string s = field_buffer(f, 0);
    int rows, cols, frow, fcol, off, nbuf;
    field_info(f, &rows, &cols, &frow, &fcol, &off, &nbuf);
    return pad(s.substr(0, std::min<size_t>(s.size(), cols)), cols);
}

void FormScreen::set(FIELD *f, const std::string &t)
{
    if (f && text(f) != pad(t, text(f).size()))
        set_field_buffer(f, 0, t.c_str());
}

void FormScreen::set_list(FIELD *f, List list)
{
    for (size_t i = 0; i < fields.size(); i++)
        if (fields[i] == f && infos[i].list != list) {
            infos[i].list = list;
            set_field_type(f, TYPE_ENUM, const_cast<char **>(list), FALSE, FALSE);
        }
}

void FormScreen::visible(FIELD *f, bool on)
{
    if (!f)
        return;
    bool now = (field_opts(f) & O_VISIBLE) != 0;
    if (now == on)
        return;
    // Labels stay out of the cursor's way.
    Field_Options opts = info(f).kind == KIND_LABEL ? O_VISIBLE : O_VISIBLE | O_ACTIVE;
    if (on)
        field_opts_on(f, opts);
    else
        field_opts_off(f, opts);
}

bool FormScreen::go(FIELD *f)
{
    return f && set_current_field(form, f) == E_OK;
}

std::vector<FIELD *> FormScreen::values(bool active_only) const
{
    std::vector<FIELD *> out;
    for (size_t i = 0; i < fields.size(); i++)
        if (infos[i].kind != KIND_LABEL && (!active_only || (field_opts(fields[i]) & O_ACTIVE)))
            out.push_back(fields[i]);
    return out;
}

FIELD *FormScreen::find(int kind, int line, int unit, int slot) const
{
    for (size_t i = 0; i < fields.size(); i++) {
        const FieldInfo &in = infos[i];
        if (in.kind == kind && (line < 0 || in.line == line) && (unit < 0 || in.unit == unit) &&
            (slot < 0 || in.slot == slot))
            return fields[i];
    }
    return nullptr;
}

int choose(FIELD *f, List list)
{
    int n = list_size(list), width = 1;
    for (int i = 0; i < n; i++)
        width = std::max(width, static_cast<int>(strlen(list[i])));
    int rows = std::min(n, 10);
    int frows, fcols, frow, fcol, off, nbuf;
    field_info(f, &frows, &fcols, &frow, &fcol, &off, &nbuf);
    int h = rows + 2, w = width + 2;
    int y = frow + 6, x = fcol + width + 8;
    if (y + h > LINES - 2)
        y = std::max(0, LINES - 2 - h);
    if (x + w > COLS)
        x = std::max(0, COLS - w);
    std::vector<std::string> texts;
    for (int i = 0; i < n; i++)
        texts.emplace_back(list[i]);
    return choice_popup(texts, rows, y, x, list_index(list, field_buffer(f, 0)),
                        "Error return from newwin in Choices.");
}

void notice_page(const char *file)
{
    beep();
    scr2win(file);
}

void help(const char *file, Legend legend)
{
    help_page(file);
    legend_invalidate();
    show_legend(legend);
}

void refresh_screen()
{
    update_panels();
    doupdate();
}

bool others_configured(int board)
{
    int i = 0;
    for (NODE *n = first_node(); n; n = n->next) {
        if (n->type != BOARD_NODE)
            continue;
        if (i++ != board && !(n->b.status && strcmp(n->b.status, "Yes") == 0))
            return false;
    }
    return true;
}

Legend line_legend(int board)
{
    bool f5 = others_configured(board);
    if (run.auto_ids)
        return f5 ? Legend::LineOrModule : Legend::LineOrModuleNoF5;
    return f5 ? Legend::IdSelect : Legend::IdSelectNoF5;
}

namespace {
int rows_of(WINDOW *w) { return getmaxy(w); }

void put(WINDOW *w, int y, int x, chtype ch)
{
    if (y >= 1 && y < rows_of(w) - 1 && x >= 1 && x < getmaxx(w) - 1)
        mvwaddch(w, y, x, ch);
}

void text(WINDOW *w, int y, int x, const std::string &s)
{
    for (size_t i = 0; i < s.size(); i++)
        put(w, y, x + static_cast<int>(i), static_cast<unsigned char>(s[i]));
}

void blank(WINDOW *w, int top, int bottom, int left, int right)
{
    wattrset(w, white_attr());
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++)
            put(w, y, x, ' ');
}

// Box over rows top..top+2 from column left to right.
void box_at(WINDOW *w, int top, int left, int right)
{
    put(w, top, left, ACS_ULCORNER);
    put(w, top + 2, left, ACS_LLCORNER);
    put(w, top, right, ACS_URCORNER);
    put(w, top + 2, right, ACS_LRCORNER);
    for (int x = left + 1; x < right; x++) {
        put(w, top, x, ACS_HLINE);
        put(w, top + 2, x, ACS_HLINE);
    }
}

void modem_or_line(WINDOW *w, int y, int x, bool modem)
{
    if (modem) {
        wattrset(w, color_attr(A_BOLD, COLOR_RED, COLOR_BLACK));
        put(w, y, x, 'M');
        wattrset(w, white_attr());
    } else {
        put(w, y, x, ACS_HLINE);
    }
}

char letter(const NODE *u)
{
    char c = unit_id(u);
    return unit_has_id(u) && c >= 'a' && c <= 'z' ? c : ' ';
}

bool modem_text(const char *t)
{
    return t && (strcmp(t, "8W/RS232Modem") == 0 || strcmp(t, "8W/RS422Modem") == 0);
}
} // namespace

void draw_line_diagram(WINDOW *w, NODE *b)
{
    blank(w, 5, 17, 1, 75);
    if (!b)
        return;
    for (int i = 0; i < 2; i++) {
        NODE *l = board_line(b, i);
        if (!l)
            continue;
        int R = i == 0 ? 7 : 14;
        wattrset(w, color_attr(A_BLINK, COLOR_CYAN, COLOR_BLACK));
        text(w, R - 2, 2, "Line " + std::to_string(i + 1));
        wattrset(w, white_attr());
        put(w, R - 1, 2, ACS_VLINE);
        put(w, R + 1, 2, ACS_VLINE);
        put(w, R, 2, ACS_LTEE);
        modem_or_line(w, R, 3, modem_text(l->l.cable));
        int c = 3;
        for (int k = 0; NODE *cn = line_conc(l, k); k++) {
            if (k == 0)
                modem_or_line(w, R, c, modem_text(cn->c.connect));
            else
                put(w, R, c, ACS_LTEE);
            put(w, R, c + 1, ACS_HLINE);
            box_at(w, R - 1, c + 2, c + 9);
            put(w, R, c + 2, ACS_RTEE);
            put(w, R, c + 9, ACS_VLINE);
            text(w, R, c + 3, std::string("   ") + letter(cn));
            std::string mods;
            for (int j = 0; NODE *m = conc_module(cn, j); j++)
                mods += (j == 0 ? " " : "-") + std::string(1, letter(m));
            if (!mods.empty()) {
                box_at(w, R + 2, c + 2, c + 10);
                put(w, R + 3, c + 2, ACS_VLINE);
                put(w, R + 3, c + 10, ACS_VLINE);
                put(w, R + 1, c + 6, ACS_TTEE);
                put(w, R + 2, c + 6, ACS_BTEE);
                text(w, R + 3, c + 3, mods);
            }
            c += 9;
        }
    }
    wattrset(w, A_NORMAL);
}

void draw_zvm_diagram(WINDOW *w, NODE *b)
{
    blank(w, 7, 15, 1, 73);
    if (!b)
        return;
    text(w, 12, 8, "Host Adapter");
    for (int k = 0; NODE *m = board_module(b, k); k++) {
        if (k == 0) {
            put(w, 11, 21, ACS_VLINE);
            put(w, 13, 21, ACS_VLINE);
        }
        int c = 22 + 10 * k;
        put(w, 12, c - 1, ACS_LTEE);
        put(w, 12, c, ACS_HLINE);
        put(w, 12, c + 1, ACS_HLINE);
        box_at(w, 11, c + 2, c + 9);
        put(w, 12, c + 2, ACS_RTEE);
        put(w, 12, c + 9, ACS_VLINE);
        text(w, 12, c + 3, std::string("   ") + letter(m));
    }
    wattrset(w, A_NORMAL);
}

}  // namespace lines
