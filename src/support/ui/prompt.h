// One-key answers in a window that is already on the screen.
#pragma once
#include <curses.h>

// Writes QUESTION at (row, col) of W and reads keys until y/Y or n/N,
// beeping at any other; true for yes.
bool ask_yes_no(WINDOW *w, int row, int col, const char *question);
// Writes TEXT at (row, col) of W and waits for one key.
void press_any_key(WINDOW *w, int row, int col, const char *text = "Press any key to continue: ");
