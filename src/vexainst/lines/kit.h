// What the screens of this directory share: the form screen with the
// fields' kinds and places, the choices popup, messages, legends, diagrams.
#pragma once
#include <curses.h>
#include <form.h>
#include <panel.h>

#include <string>
#include <vector>

#include "support/ui/form_screen.h"
#include "support/ui/keys.h"
#include "vexainst/dialogue.h"
#include "vexainst/lines/lines.h"

namespace lines {

constexpr int KIND_LABEL = 99;

struct FieldInfo {
    int kind = KIND_LABEL;
    List list = nullptr;
    int line = 0;  // line of the board (0, 1)
    int unit = 0;  // concentrator or module index
    int slot = 0;  // module place behind a concentrator (0-2)
};

// The form screens of this directory: the kit's form with the fields'
// kinds and places, fatal messages naming this program.
class FormScreen : public ui::FormScreen<FieldInfo> {
public:
    FormScreen();
    FIELD *find(int kind, int line = -1, int unit = -1, int slot = -1) const;
};

// The choices popup beside the field (index in the list, -1 when left).
int choose(FIELD *f, List list);
// A correcting message: beep and the help page in a pop-up.
void notice_page(const char *file);
// Every board but `board` has the configuration status "Yes".
bool others_configured(int board);
// Line and module screens' legend: with or without F5, with or without F6.
Legend line_legend(bool go_on, bool select_ids);
// Labels' colours.
attr_t label_attr();
attr_t white_attr();

// Pictures under the forms.
void draw_line_diagram(WINDOW *w, NODE *board);
void draw_zvm_diagram(WINDOW *w, NODE *board);

}  // namespace lines
