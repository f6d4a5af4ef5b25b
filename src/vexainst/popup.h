// The choices pop-up shared by the dialogue screens.
#pragma once
#include <string>
#include <vector>

// Shows texts as a one-column menu of at most `rows` rows in a framed window
// whose top left corner is (y, x), moved up or left to stay on the screen
// above the legend rows; `current` is preselected when it is a valid index.
// Enter returns the highlighted index, Esc, q and Q return -1.
// `fatal` is the message when the window cannot be made.
int choice_popup(const std::vector<std::string> &texts, int rows, int y, int x, int current, const char *fatal);
