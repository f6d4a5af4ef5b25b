/*
 * Builds one curses form in a framed panel window. open makes and frames the window; add_label and
 * add_value collect fields in fields_, with labels_ marking the labels, and post turns them into
 * the form with its enter and leave hooks. clear_fields frees the form and its fields so another
 * set can be posted in the same window. text, trimmed and set read and write field buffers, and
 * visible, go, move and refresh drive the posted form.
 */
#include "support/ui/form_screen.h"

#include <algorithm>
#include <cstring>

#include "support/attribs.h"
#include "support/common.h"

namespace ui {
namespace {
attr_t white() { return color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK); }
attr_t cyan() { return color_attr(A_NORMAL, COLOR_CYAN, COLOR_BLACK); }
}  // namespace

bool FormWindow::open(int h, int w, int y, int x, const char *title)
{
    if (!window_.open(h, w, y, x, true))
        return false;
    WINDOW *win = window_.win();
    keypad(win, TRUE);
    fill_window(win, ' ' | white());
    wbkgdset(window_.inner(), ' ' | white());
    draw_frame(win);
    wattrset(win, color_attr(A_BOLD, COLOR_WHITE, COLOR_RED));
    // The title sits centred on the frame's top row, bold white on red.
    mvwaddstr(win, 0, centre_column(win, static_cast<int>(strlen(title))), title);
    wattrset(win, A_NORMAL);
    return true;
}

FIELD *FormWindow::add_label(int row, int col, int width, const char *text, attr_t attr, bool new_page)
{
    FIELD *f = new_label_field(row, col, width, text, attr, new_page);
    if (!f)
        fatal_exit(fatal.field, fatal.who);
    fields_.push_back(f);
    labels_.push_back(true);
    return f;
}

FIELD *FormWindow::add_value(int row, int col, int width, const std::string &text, List list, bool checked)
{
    // One row, no offscreen rows, one extra buffer.
    FIELD *f = new_field(1, width, row, col, 0, 1);
    if (!f)
        fatal_exit(fatal.field, fatal.who);
    if (list)
        set_field_type(f, TYPE_ENUM, const_cast<char **>(list), FALSE, FALSE);
    if (checked) {
        field_opts_off(f, O_AUTOSKIP);
    } else {
        // Values change only through the choices, so the form never has to
        // refuse leaving a field that holds a stored text no list offers.
        field_opts_off(f, O_AUTOSKIP | O_EDIT);
        field_opts_on(f, O_PASSOK);
    }
    set_field_fore(f, cyan());
    set_field_back(f, cyan());
    set_field_buffer(f, 0, text.c_str());
    fields_.push_back(f);
    labels_.push_back(false);
    return f;
}

void FormWindow::set_type(FIELD *f, List list)
{
    set_field_type(f, TYPE_ENUM, const_cast<char **>(list), FALSE, FALSE);
}

void FormWindow::post(FIELD *first)
{
    // new_form needs a null-terminated array; the null is taken off again so fields_ stays
    // parallel to labels_ and the Info list.
    fields_.push_back(nullptr);
    form = new_form(fields_.data());
    fields_.pop_back();
    if (!form)
        fatal_exit(fatal.form, fatal.who);
    set_form_win(form, window_.win());
    set_form_sub(form, window_.inner());
    set_field_init(form, field_enter_hook);
    set_field_term(form, field_leave_hook);
    if (first)
        set_current_field(form, first);
    post_form(form);
}

void FormWindow::clear_fields()
{
    if (form) {
        // The form goes before its fields, since a field still connected to a form cannot be
        // freed.
        unpost_form(form);
        free_form(form);
        form = nullptr;
    }
    for (FIELD *f : fields_)
        free_field(f);
    fields_.clear();
    labels_.clear();
}

void FormWindow::close()
{
    clear_fields();
    window_.close();
}

int FormWindow::index(const FIELD *f) const
{
    for (size_t i = 0; i < fields_.size(); i++)
        if (fields_[i] == f)
            return static_cast<int>(i);
    return -1;
}

std::string FormWindow::text(const FIELD *f) const
{
    if (!f)
        return "";
    std::string s = field_buffer(f, 0);
    int rows, cols, frow, fcol, off, nbuf;
    field_info(f, &rows, &cols, &frow, &fcol, &off, &nbuf);
    // The buffer is cut to the field's width and padded with blanks, so a 6-wide field holding
    // "ab" reads as "ab    ".
    s = s.substr(0, std::min<size_t>(s.size(), cols));
    if (static_cast<int>(s.size()) < cols)
        s.append(cols - s.size(), ' ');
    return s;
}

std::string FormWindow::trimmed(const FIELD *f) const
{
    if (!f)
        return "";
    std::string s = field_buffer(f, 0);
    // Only trailing blanks go; the text is not cut to the field's width.
    size_t e = s.find_last_not_of(' ');
    return e == std::string::npos ? "" : s.substr(0, e + 1);
}

void FormWindow::set(FIELD *f, const std::string &t)
{
    if (!f)
        return;
    // Padded texts are compared, so writing "abc" into a field showing "abc   " changes nothing.
    std::string now = text(f), want = t;
    if (want.size() < now.size())
        want.append(now.size() - want.size(), ' ');
    if (now != want)
        set_field_buffer(f, 0, t.c_str());
}

void FormWindow::visible(FIELD *f, bool on)
{
    int i = index(f);
    if (i < 0)
        return;
    bool now = (field_opts(f) & O_VISIBLE) != 0;
    if (now == on)
        return;
    // Labels stay out of the cursor's way.
    Field_Options opts = labels_[i] ? O_VISIBLE : O_VISIBLE | O_ACTIVE;
    if (on)
        field_opts_on(f, opts);
    else
        field_opts_off(f, opts);
}

// False for a null field or when the form refuses the move.
bool FormWindow::go(FIELD *f) { return f && set_current_field(form, f) == E_OK; }

bool FormWindow::move(int key)
{
    return form_driver(form, key == KEY_UP || key == KEY_LEFT ? REQ_PREV_FIELD : REQ_NEXT_FIELD) == E_OK;
}

void FormWindow::refresh()
{
    // The cursor goes back to the current field after the panels are drawn.
    if (form)
        pos_form_cursor(form);
    update_panels();
    doupdate();
}

}  // namespace ui
