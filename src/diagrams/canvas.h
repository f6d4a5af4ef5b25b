// A layout and a page's values composed into cells, before any terminal is
// involved: what each cell shows and in which of the diagram's colours.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "diagrams/layout.h"

namespace diagrams {

enum class Style : uint8_t { Board, Chip, Label, Value, Prompt };

// Line directions a cell of an outline joins.
enum : uint8_t { UP = 1, DOWN = 2, RIGHT = 4, LEFT = 8 };

struct Cell {
    int ch = ' ';       // a character, or a Glyph (>= 128)
    uint8_t lines = 0;  // non-zero: a line-drawing character joining these
    Style style = Style::Board;
};

class Canvas {
public:
    Canvas(int rows, int cols) : rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows * cols)) { }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool inside(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }
    Cell &at(int r, int c) { return cells_[static_cast<size_t>(r * cols_ + c)]; }
    const Cell &at(int r, int c) const { return cells_[static_cast<size_t>(r * cols_ + c)]; }
    void put(int r, int c, int ch, Style s);
    void text(int r, int c, const std::string &t, Style s);

private:
    int rows_, cols_;
    std::vector<Cell> cells_;
};

inline constexpr char PROMPT[] = "Please press any key when ready: ";

// The whole picture: outline, connectors, chips, bars and marks, switches,
// labels, the text block and the prompt.
Canvas compose(const Layout &l, const Values &v);

// The code page 437 line-drawing character for a set of directions.
int line_char(uint8_t lines);

// The canvas as plain text, one row a line (tests and benchmarks): lines as
// - | +, glyphs as # _ ~ o :, chips' blanks as '='.
std::string plain_text(const Canvas &c);

}  // namespace diagrams
