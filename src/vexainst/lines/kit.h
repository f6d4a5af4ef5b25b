// What the screens of this directory share: a bordered form window in a
// panel, value fields with a kind and a choice list, the choices popup,
// messages and legends.
#pragma once
#include <curses.h>
#include <form.h>
#include <panel.h>

#include <string>
#include <vector>

#include "vexainst/dialogue.h"
#include "vexainst/lines/lines.h"

namespace lines {

constexpr int KIND_LABEL = 99;

struct FieldInfo {
    int kind = KIND_LABEL;
    List list = nullptr;
    int line = 0;   // line of the board (0, 1)
    int unit = 0;   // concentrator or module index
    int slot = 0;   // module place behind a concentrator (0-2)
};

class FormScreen {
public:
    WINDOW *win = nullptr, *sub = nullptr;
    PANEL *panel = nullptr;
    FORM *form = nullptr;
    std::vector<FIELD *> fields;
    std::vector<FieldInfo> infos;

    // Window, panel, frame and title; false when the window cannot be made.
    bool open(int h, int w, int y, int x, const char *title);
    FIELD *label(int row, int col, const char *text, attr_t attr, bool new_page = false);
    FIELD *label(int row, int col, int width, const char *text, attr_t attr, bool new_page = false);
    FIELD *value(int row, int col, int width, const std::string &text, FieldInfo info);
    // Builds and posts the form, the cursor on `first`.
    void post(FIELD *first);
    void close();

    const FieldInfo &info(const FIELD *f) const;
    FIELD *current() const { return form ? current_field(form) : nullptr; }
    // The field text padded to its width.
    std::string text(const FIELD *f) const;
    void set(FIELD *f, const std::string &text);
    void set_list(FIELD *f, List list);
    void visible(FIELD *f, bool on);
    bool go(FIELD *f);
    // The value fields in form order (active ones only when asked).
    std::vector<FIELD *> values(bool active_only) const;
    FIELD *find(int kind, int line = -1, int unit = -1, int slot = -1) const;
};

// The choices popup beside the field (index in the list, -1 when left).
int choose(FIELD *f, List list);
// A correcting message: beep and the help page in a pop-up.
void notice_page(const char *file);
// F1 help with the legend redrawn afterwards.
void help(const char *file, Legend legend);
// One panel update and one screen update.
void refresh_screen();
// Every board but `board` has the configuration status "Yes".
bool others_configured(int board);
// Line and module screens' legend by the ID flag and the other boards.
Legend line_legend(int board);
// Value fields' and labels' colours.
attr_t label_attr();
attr_t value_attr();
attr_t white_attr();

// Pictures under the forms.
void draw_line_diagram(WINDOW *w, NODE *board);
void draw_zvm_diagram(WINDOW *w, NODE *board);

}  // namespace lines
