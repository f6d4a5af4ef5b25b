// Hooks between the board screen and the screens behind it. The line,
// concentrator and module screens and the setting diagrams replace these.
#include "vexainst/dialogue.h"

int open_board_subscreen(int board, int module_count, bool custom)
{
    (void)board;
    (void)module_count;
    (void)custom;
    return 1;  // no screen yet: back to the board screen
}

void show_board_diagram(int board)
{
    (void)board;
}
