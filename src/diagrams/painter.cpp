// The one painter of the diagrams: composes the cells, then writes them row
// by row, so that every cell is sent once and only glyphs carry the
// line-drawing attribute.
#include "diagrams/painter.h"

#include <curses.h>
#include <panel.h>

#include "diagrams/canvas.h"
#include "support/attribs.h"
#include "support/terminal.h"
#include "support/ui/panel.h"

namespace diagrams {
namespace {
struct Attrs {
    attr_t board, chip, label, value, prompt;
};

Attrs attrs()
{
    Attrs a;
    a.board = color_attr(A_NORMAL, COLOR_BLACK, COLOR_WHITE);
    a.chip = color_attr(A_NORMAL, COLOR_WHITE, COLOR_BLACK);
    // Without colours a chip and its switch levers must still stand out.
    if (!(a.chip & A_COLOR))
        a.chip |= A_REVERSE;
    a.label = color_attr(A_NORMAL, COLOR_BLACK, COLOR_WHITE);
    a.value = color_attr(A_NORMAL, COLOR_BLUE, COLOR_WHITE);
    a.prompt = color_attr(A_NORMAL, COLOR_RED, COLOR_WHITE);
    return a;
}

attr_t attr_of(const Attrs &a, Style s)
{
    switch (s) {
    case Style::Chip:
        return a.chip;
    case Style::Label:
        return a.label;
    case Style::Value:
        return a.value;
    case Style::Prompt:
        return a.prompt;
    case Style::Board:
        break;
    }
    return a.board;
}

void paint(WINDOW *w, const Canvas &cv)
{
    Attrs a = attrs();
    for (int r = 0; r < cv.rows(); r++) {
        for (int c = 0; c < cv.cols(); c++) {
            const Cell &cell = cv.at(r, c);
            attr_t at = attr_of(a, cell.style);
            // The last cell of the window: curses cannot move past it.
            if (wmove(w, r, c) == ERR)
                continue;
            if (cell.lines)
                put_cp437(w, line_char(cell.lines), at);
            else if (cell.ch >= 128)
                put_glyph(w, cell.ch, at);
            else
                waddch(w, static_cast<chtype>(cell.ch) | at);
        }
    }
    wattrset(w, a.prompt);
}
}  // namespace

void show_diagram(const Layout &l, const Values &v)
{
    ui::PanelWindow pw;
    if (!pw.open(l.rows, l.cols, l.y, l.x))
        fatal_exit(l.fatal, "painter.cpp");
    WINDOW *w = pw.win();
    keypad(w, TRUE);
    paint(w, compose(l, v));
    wmove(w, l.prompt_row, 2 + static_cast<int>(sizeof PROMPT) - 1);
    update_panels();
    doupdate();
    next_key(w);
}

namespace {
bool show_if(const Layout *l, const Values &v)
{
    if (!l)
        return false;
    show_diagram(*l, v);
    return true;
}
}  // namespace

bool show_board_diagram(const std::string &type_text, const std::string &io_text, const std::string &mem_text)
{
    return show_if(vexa_layout(type_text), {type_text, io_text, mem_text});
}

bool show_pmczz_diagram(const std::string &type_text, const std::string &io_text, const std::string &mem_text)
{
    return show_if(pmczz_layout(type_text), {type_text, io_text, mem_text});
}

}  // namespace diagrams
