// What lies under every program's screens: the shaded background with its
// status row, and the title band across the top.
#pragma once
#include <curses.h>
#include <panel.h>

// The full-screen background (character 177, green on white) in the bottom
// panel, kept in background_window/background_panel; fatal_exit(msg, who)
// when it cannot be made.
void open_background(const char *fatal_msg, const char *fatal_who);
// The title band: 4 rows across the top, character 177 in white on green,
// in its own panel; fatal_exit(msg, who) when it cannot be made.
WINDOW *open_header(const char *fatal_msg, const char *fatal_who);
// TEXT centred in the 78 columns inside the band's frame, the rest of them
// blank, in the window's current attribute.
void header_centred(WINDOW *w, int row, const char *text);
