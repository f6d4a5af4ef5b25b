// Board setting diagrams as data: what a picture holds and where, in rows
// and columns of the diagram window. The painter draws any layout; a new
// board is a new table, not new drawing code.
#pragma once
#include <string>
#include <vector>

namespace diagrams {

// Code page 437 graphics the pictures use.
enum Glyph : int {
    SHADE = 176,
    FULL = 219,
    LOWER = 220,
    UPPER = 223,
    LEVER = 254,
};

// The values of the board page the picture is drawn for.
struct Values {
    std::string type;  // the adapter type text
    std::string io;
    std::string mem;
};

struct Point {
    int row, col;
};

// A rectangle filled in the reverse colours: a chip, with its label inside.
struct Block {
    int top, left, bottom, right;
    const char *label = nullptr;
    int row = 0, col = 0;
};

// A row (or column) of one glyph: a bar, or a single mark when length is 1.
struct Run {
    int row, col, length;
    int glyph;
    bool vertical = false;
};

struct Label {
    int row, col;
    const char *text;
};

// A line connector: a small box on the board's edge with its label inside.
struct Connector {
    int top, left, bottom, right;
    Label label;
};

// A bank of DIP switches. Horizontal: two rows, a position per column, '1'
// in the upper row. Vertical: a row per position, '0' in the left column,
// '1' in the right. The pattern comes from the page's values.
struct SwitchBank {
    int row, col, positions;
    bool vertical;
    std::string (*pattern)(const Values &);
};

// One line of the text block: a label, and its value further right.
enum class Shown { Caption, Io, Mem, Fixed };
struct TextLine {
    const char *label;
    Shown value;
    const char *fixed = nullptr;  // the value of Shown::Fixed
};

struct TextBlock {
    int label_col, value_col, first_row;
    std::vector<TextLine> lines;
};

struct Layout {
    const char *caption;  // shown as the board type; nullptr: the type text itself
    const char *fatal;    // the message when the window cannot be made
    int rows, cols, y, x;
    // Closed outlines, each a list of corners joined by straight lines.
    std::vector<std::vector<Point>> outlines;
    std::vector<Connector> connectors;
    std::vector<Block> blocks;
    std::vector<Run> runs;
    std::vector<SwitchBank> switches;
    std::vector<Label> labels;
    TextBlock text;
    int prompt_row;
};

// The layout of a vexa-family board type; nullptr for a type without one.
const Layout *vexa_layout(const std::string &type_text);
// The same for pmczzinst's board types.
const Layout *pmczz_layout(const std::string &type_text);

// Shared by both families: the MicroChannel board's outline, and the PCI
// picture (with_chips: the two chip blocks, and the text beside them).
const std::vector<Point> &mc_outline();
const Layout &pci_layout(bool with_chips);

}  // namespace diagrams
