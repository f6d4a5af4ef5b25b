// Composing a picture. Later elements win a cell; labels clear the outline
// next to them so that a label on an edge does not run into its lines.
#include "diagrams/canvas.h"

#include <algorithm>

namespace diagrams {

void Canvas::put(int r, int c, int ch, Style s)
{
    if (!inside(r, c))
        return;
    Cell &cell = at(r, c);
    cell.ch = ch;
    // Any cell with directions set is drawn as a line character whatever its ch holds, so clearing
    // them here is what lets a later blank, glyph or label replace an outline drawn earlier.
    cell.lines = 0;
    cell.style = s;
}

void Canvas::text(int r, int c, const std::string &t, Style s)
{
    // Each byte passes through unsigned char so that one above 127 stays a code of 128 or more,
    // which the painter draws as a glyph.
    for (size_t i = 0; i < t.size(); i++)
        put(r, c + static_cast<int>(i), static_cast<unsigned char>(t[i]), s);
}

namespace {
// Only a.row == b.row is tested; any other pair is drawn down a.col. Directions are OR-ed in, so a
// corner shared by two segments gets both. From column 2 to 5 along a row, column 2 gets RIGHT,
// columns 3 and 4 get LEFT|RIGHT, and column 5 gets LEFT.
void join(Canvas &cv, Point a, Point b)
{
    if (a.row == b.row) {
        int from = std::min(a.col, b.col), to = std::max(a.col, b.col);
        for (int c = from; c <= to; c++)
            if (cv.inside(a.row, c))
                cv.at(a.row, c).lines |= (c > from ? LEFT : 0) | (c < to ? RIGHT : 0);
    } else {
        int from = std::min(a.row, b.row), to = std::max(a.row, b.row);
        for (int r = from; r <= to; r++)
            if (cv.inside(r, a.col))
                cv.at(r, a.col).lines |= (r > from ? UP : 0) | (r < to ? DOWN : 0);
    }
}

void outline(Canvas &cv, const std::vector<Point> &corners)
{
    // The modulo joins the last corner back to the first. An empty list never enters the loop, and
    // a single corner joined to itself sets nothing.
    for (size_t i = 0; i < corners.size(); i++)
        join(cv, corners[i], corners[(i + 1) % corners.size()]);
}

bool in_block(const Layout &l, int r, int c)
{
    for (const Block &b : l.blocks)
        if (r >= b.top && r <= b.bottom && c >= b.left && c <= b.right)
            return true;
    return false;
}

// A label on the board, or inside a chip in the chip's colours. An edge
// running into the label stops a blank short of it; an edge running past it
// (the board's side next to a jumper's name) stays whole.
void label(Canvas &cv, const Layout &l, int r, int c, const std::string &t)
{
    // Checks the cells just left and right of the label. Only a cell whose directions are purely
    // horizontal is blanked, so a vertical side or corner beside a label keeps its lines.
    for (int side : {c - 1, c + static_cast<int>(t.size())})
        if (cv.inside(r, side) && cv.at(r, side).lines && !(cv.at(r, side).lines & (UP | DOWN)))
            cv.put(r, side, ' ', Style::Board);
    cv.text(r, c, t, in_block(l, r, c) ? Style::Chip : Style::Label);
}

// Scraps of an edge left between two labels that stand on it go too.
void drop_scraps(Canvas &cv)
{
    for (int r = 0; r < cv.rows(); r++)
        for (int c = 0; c < cv.cols();) {
            int end = c;
            while (end < cv.cols() && cv.at(r, end).lines == (LEFT | RIGHT))
                end++;
            // A run counts when it is non-empty, touches neither edge column and has line-free
            // cells on both sides. If it is one or two cells long, such as the dash left between
            // two labels three cells apart, it is blanked.
            bool bounded = end > c && c > 0 && end < cv.cols() && !cv.at(r, c - 1).lines && !cv.at(r, end).lines;
            if (bounded && end - c <= 2)
                for (int i = c; i < end; i++)
                    cv.put(r, i, ' ', Style::Board);
            c = end > c ? end : c + 1;
        }
}

std::string value_of(const TextLine &line, const Layout &l, const Values &v)
{
    switch (line.value) {
    case Shown::Caption:
        return l.caption ? l.caption : v.type;
    case Shown::Io:
        return v.io;
    case Shown::Mem:
        return v.mem;
    case Shown::Fixed:
        return line.fixed ? line.fixed : "";
    }
    return "";
}
}  // namespace

Canvas compose(const Layout &l, const Values &v)
{
    Canvas cv(l.rows, l.cols);
    // The order of the passes is the order of precedence, since put overwrites: directions first,
    // then blocks, runs and switches, then labels. drop_scraps runs before the text block and the
    // prompt, so no scraps beside those are removed.
    for (const auto &o : l.outlines)
        outline(cv, o);
    for (const Connector &k : l.connectors)
        outline(cv, {{k.top, k.left}, {k.top, k.right}, {k.bottom, k.right}, {k.bottom, k.left}});
    for (const Block &b : l.blocks)
        for (int r = b.top; r <= b.bottom; r++)
            for (int c = b.left; c <= b.right; c++)
                cv.put(r, c, ' ', Style::Chip);
    for (const Run &run : l.runs)
        for (int i = 0; i < run.length; i++)
            cv.put(run.row + (run.vertical ? i : 0), run.col + (run.vertical ? 0 : i), run.glyph, Style::Board);
    for (const SwitchBank &s : l.switches) {
        std::string p = s.pattern(v);
        for (int i = 0; i < s.positions; i++) {
            // A pattern shorter than the bank leaves the remaining positions off.
            bool on = i < static_cast<int>(p.size()) && p[static_cast<size_t>(i)] == '1';
            for (int side = 0; side < 2; side++) {
                int r = s.row + (s.vertical ? i : side), c = s.col + (s.vertical ? side : i);
                // Horizontal banks put the lever in the upper row when on, and vertical banks put
                // it in the right column. The position's other cell is a blank in chip colours.
                bool lever = s.vertical ? (side == 1) == on : (side == 0) == on;
                cv.put(r, c, lever ? static_cast<int>(LEVER) : ' ', Style::Chip);
            }
        }
    }
    for (const Block &b : l.blocks)
        if (b.label)
            label(cv, l, b.row, b.col, b.label);
    for (const Label &t : l.labels)
        label(cv, l, t.row, t.col, t.text);
    for (const Connector &k : l.connectors)
        cv.text(k.label.row, k.label.col, k.label.text, Style::Label);
    drop_scraps(cv);
    int row = l.text.first_row;
    for (const TextLine &line : l.text.lines) {
        label(cv, l, row, l.text.label_col, line.label);
        cv.text(row, l.text.value_col, value_of(line, l, v), Style::Value);
        row++;
    }
    cv.text(l.prompt_row, 2, PROMPT, Style::Prompt);
    return cv;
}

int line_char(uint8_t lines)
{
    // The checks go from most to fewest joins. UP|DOWN|RIGHT gives 195 and DOWN|RIGHT gives 218,
    // while a lone LEFT or RIGHT falls through to 196, the straight horizontal line that
    // plain_text shows as '-'.
    bool u = lines & UP, d = lines & DOWN, r = lines & RIGHT, f = lines & LEFT;
    if (u && d && r && f)
        return 197;
    if (u && d)
        return r ? 195 : f ? 180 : 179;
    if (r && f)
        return d ? 194 : u ? 193 : 196;
    if (d)
        return r ? 218 : f ? 191 : 179;
    if (u)
        return r ? 192 : f ? 217 : 179;
    return 196;
}

std::string plain_text(const Canvas &cv)
{
    std::string out;
    for (int r = 0; r < cv.rows(); r++) {
        std::string row;
        for (int c = 0; c < cv.cols(); c++) {
            const Cell &cell = cv.at(r, c);
            char ch;
            if (cell.lines) {
                int l = line_char(cell.lines);
                ch = l == 196 ? '-' : l == 179 ? '|' : '+';
            } else if (cell.ch == ' ' && cell.style == Style::Chip) {
                // Chip blanks show as '=' so chips and switch banks stay visible without colour.
                ch = '=';
            } else {
                switch (cell.ch) {
                case FULL:
                    ch = '#';
                    break;
                case LOWER:
                    ch = '_';
                    break;
                case UPPER:
                    ch = '~';
                    break;
                case LEVER:
                    ch = 'o';
                    break;
                case SHADE:
                    ch = ':';
                    break;
                default:
                    ch = static_cast<char>(cell.ch);
                }
            }
            row += ch;
        }
        // Trailing blanks are cut. On an all-blank row find_last_not_of gives npos, and npos + 1
        // wraps to 0, leaving an empty line.
        out += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
    }
    return out;
}

}  // namespace diagrams
