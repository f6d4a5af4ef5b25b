// Shows a board setting diagram over the screen until a key is pressed.
#pragma once
#include <string>

#include "diagrams/layout.h"

namespace diagrams {

// Draws the layout for the page's values in its own window and panel, waits
// for one key and takes the window away again; the caller's next update
// brings back what was under it. Ends the program when the window cannot be
// made.
void show_diagram(const Layout &l, const Values &v);

// The diagram of a vexa-family board from the values on its page; false
// (and nothing shown) for a type that has none.
bool show_board_diagram(const std::string &type_text, const std::string &io_text, const std::string &mem_text);
// The same for a pmczzinst board.
bool show_pmczz_diagram(const std::string &type_text, const std::string &io_text, const std::string &mem_text);

}  // namespace diagrams
