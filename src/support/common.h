// The background, key reading and form-field helpers shared by all programs.
#pragma once
#include <curses.h>
#include <form.h>
#include <menu.h>
#include <panel.h>

#include "support/attribs.h"
#include "support/ui/pager.h"

// Full-screen background window and its panel; legends go on its status row.
extern WINDOW *background_window;
extern PANEL *background_panel;

// The request a menu screen takes as "leave the menu" (Control-Q).
constexpr int MENU_LEAVE_REQUEST = 1024;

int read_key(WINDOW *w);
int read_menu_key(WINDOW *w);
int translate_menu_key(int key);
void field_enter_hook(FORM *f);
void field_leave_hook(FORM *f);
void show_line(WINDOW *w, int row, const char *text);

// A one-row form field that only shows `text` in `attr` (not active, not
// editable), starting a new form page when asked; nullptr when it cannot be made.
FIELD *new_label_field(int row, int col, int width, const char *text, attr_t attr, bool new_page);
