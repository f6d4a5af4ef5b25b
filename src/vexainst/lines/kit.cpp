// Shared pieces of the line, concentrator, module and ID screens.
#include <algorithm>
#include <cstring>

#include "support/common.h"
#include "support/ui/popup.h"
#include "vexainst/lines/kit.h"
#include "vexainst/runstate.h"

namespace lines {

// Supplies the shared helpers of the line, concentrator, module and ID screens: colours, field
// lookup by kind and place, the choices popup, the notice page, the check that other boards are
// configured, the legend choice, and the line and Zvm diagrams. The diagrams are drawn straight
// into the screen's window from the board's tree through put. put drops any cell on or outside the
// window's border, so a crowded board is clipped rather than drawn over the frame.
attr_t label_attr() { return color_attr(A_NORMAL, COLOR_GREEN, COLOR_BLACK); }
attr_t white_attr() { return color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK); }

// Makes fatal messages of these form screens carry the program's name.
FormScreen::FormScreen() { fatal.who = program_name(); }

FIELD *FormScreen::find(int kind, int line, int unit, int slot) const
{
    return find_if([&](const FieldInfo &in) {
        return in.kind == kind && (line < 0 || in.line == line) && (unit < 0 || in.unit == unit) &&
            (slot < 0 || in.slot == slot);
    });
}

int choose(FIELD *f, List list) { return ui::choose(f, list, program_name()); }

void notice_page(const char *file)
{
    beep();
    scr2win(file);
}

bool others_configured(int board)
{
    int i = 0;
    for (NODE *n = first_node(); n; n = n->next) {
        if (n->type != BOARD_NODE)
            continue;
        // board is an ordinal among board records in list order, not a node pointer. Any other
        // board whose status is missing or not "Yes" fails the check, and with no other boards the
        // result is true.
        if (i++ != board && !(n->b.status && strcmp(n->b.status, "Yes") == 0))
            return false;
    }
    return true;
}

Legend line_legend(bool go_on, bool select_ids)
{
    if (!select_ids)
        return go_on ? Legend::LineOrModule : Legend::LineOrModuleNoF5;
    return go_on ? Legend::IdSelect : Legend::IdSelectNoF5;
}

namespace {
int rows_of(WINDOW *w) { return getmaxy(w); }

void put(WINDOW *w, int y, int x, chtype ch)
{
    // Only interior cells are drawn, so the frame row and column on each side stay intact and
    // out-of-range cells are silently skipped.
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
    // Only the corners and the top and bottom edges are drawn; callers put the middle row's sides
    // so they can be tees joining the line.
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
    // Only lowercase a to z are shown; any other ID shows as a blank.
    return unit_has_id(u) && c >= 'a' && c <= 'z' ? c : ' ';
}

bool modem_text(const char *t) { return t && (strcmp(t, "8W/RS232Modem") == 0 || strcmp(t, "8W/RS422Modem") == 0); }
}  // namespace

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
        // Each concentrator takes nine columns from c = 3; eight of them give c = 3, 12, ..., 66,
        // and the last box ends at column 75, the edge of the cleared area.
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
                // These tees at column c+6 join the concentrator box to the module box below it.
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
        // Modules sit ten columns apart, so module k's tee at c-1 falls on the right side of
        // module k-1's box (column 31 for k = 1) and turns that side into a joint.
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
