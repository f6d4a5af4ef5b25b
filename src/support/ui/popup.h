// The choices pop-up of the form screens.
#pragma once
#include <form.h>

#include <string>
#include <vector>

namespace ui {

// Shows texts as a one-column menu of at most `rows` rows in a framed window
// whose top left corner is (y, x), moved up or left to stay on the screen
// above the legend rows; `current` is preselected when it is a valid index.
// Enter returns the highlighted index, Esc, q and Q return -1.
// fatal_exit(fatal, who) when the window cannot be made.
int choice_popup(
    const std::vector<std::string> &texts, int rows, int y, int x, int current, const char *fatal, const char *who);

// The pop-up of a null-terminated choice list beside the form field F (up
// to ten rows, the field's text preselected, blanks around it ignored),
// moved by (down, right); the chosen index, -1 when left.
int choose(FIELD *f, const char *const *list, const char *who, int down = 0, int right = 0);

}  // namespace ui
