// Hooks between the board screen and the screens behind it.
#include "config/vexa.h"
#include "vexainst/dialogue.h"
#include "vexainst/lines/lines.h"

// F5: the line, concentrator or module screen of the board's type; the board
// screen has already stored its type, method and module count in the tree.
int open_board_subscreen(int board) { return open_line_screens(find_board(board), board); }

// F4: the setting diagrams are not part of this program yet.
void show_board_diagram(int board) { (void)board; }
