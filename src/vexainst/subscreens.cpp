// Hooks between the board screen and the screens behind it.
#include "config/vexa.h"
#include "diagrams/painter.h"
#include "vexainst/dialogue.h"
#include "vexainst/lines/lines.h"

// F5: the line, concentrator or module screen of the board's type; the board
// screen has already stored its type, method and module count in the tree.
int open_board_subscreen(int board) { return open_line_screens(find_board(board), board); }

// F4: the diagram of the page's board from what the page shows now.
void show_board_diagram(int board)
{
    BoardScreenValues v = board_screen_values();
    if (board < 0 || board >= static_cast<int>(v.pages.size()))
        return;
    const BoardPage &p = v.pages[static_cast<size_t>(board)];
    diagrams::show_board_diagram(p.type, p.io, p.mem);
}
