// Key readers, field hooks and progress lines.
#include "support/common.h"
#include "support/terminal.h"

WINDOW *background_window = nullptr;
PANEL *background_panel = nullptr;

namespace {
// Control-F starts a two-key sequence for terminals without function keys.
constexpr int CTRL_F = 6;
}  // namespace

// Control-F then a digit gives that function key (^F 3 -> KEY_F(3)); Control-F then any other key
// gives that key alone, the Control-F dropped.
int read_key(WINDOW *w)
{
    int k = next_key(w);
    if (k != CTRL_F)
        return k;
    int d = next_key(w);
    if (d >= '0' && d <= '9')
        return KEY_F(d - '0');
    return d;
}

// Backspace, Control-Z, up and left step to the previous pattern match; newline, down and right to
// the next; Control-N and Control-P move by item, Control-X clears the pattern, Control-Q asks to
// leave. Any other key comes back unchanged for the caller to handle.
int translate_menu_key(int k)
{
    switch (k) {
    case 8:
    case 26:
    case KEY_UP:
    case KEY_LEFT:
        return REQ_PREV_MATCH;
    case 10:
    case KEY_DOWN:
    case KEY_RIGHT:
        return REQ_NEXT_MATCH;
    case 14:
        return REQ_NEXT_ITEM;
    case 16:
        return REQ_PREV_ITEM;
    case 24:
        return REQ_CLEAR_PATTERN;
    case KEY_LL:
        return REQ_LAST_ITEM;
    case 17:
        return MENU_LEAVE_REQUEST;
    default:
        return k;
    }
}

int read_menu_key(WINDOW *w) { return translate_menu_key(read_key(w)); }

// Paired with field_leave_hook: the current field takes the highlighted cyan look, and the one
// left goes back to plain cyan on black.
void field_enter_hook(FORM *f)
{
    FIELD *cur = current_field(f);
    attr_t a = highlight_attr(COLOR_CYAN, COLOR_BLACK);
    set_field_fore(cur, a);
    set_field_back(cur, a);
}

void field_leave_hook(FORM *f)
{
    FIELD *cur = current_field(f);
    attr_t a = color_attr(A_NORMAL, COLOR_CYAN, COLOR_BLACK);
    set_field_fore(cur, a);
    set_field_back(cur, a);
}

// Refreshes at once, so each progress line shows while a long step is still running.
void show_line(WINDOW *w, int row, const char *text)
{
    wattrset(w, color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK));
    mvwprintw(w, row, 2, "%s", text);
    update_panels();
    doupdate();
}

FIELD *new_label_field(int row, int col, int width, const char *text, attr_t attr, bool new_page)
{
    // One row, no offscreen rows, no extra buffers.
    FIELD *f = new_field(1, width, row, col, 0, 0);
    if (!f)
        return nullptr;
    set_field_buffer(f, 0, text);
    field_opts_off(f, O_ACTIVE | O_EDIT);
    set_field_fore(f, attr);
    set_field_back(f, attr);
    if (new_page)
        set_new_page(f, TRUE);
    return f;
}
