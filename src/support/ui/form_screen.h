// A form screen: a framed, titled window in its own panel holding one
// curses form of label and value fields. Each value field carries what the
// program wants to know about it (`Info`, with at least a choice list
// `list`); labels carry a default Info.
#pragma once
#include <curses.h>
#include <form.h>
#include <panel.h>

#include <string>
#include <vector>

#include "support/ui/panel.h"

namespace ui {

using List = const char *const *;  // null-terminated choice list

class FormWindow {
public:
    // What fatal_exit says when a field or the form cannot be made.
    struct Fatal {
        const char *field = "Error return from new_field.";
        const char *form = "Error return from new_form.";
        const char *who = nullptr;
    } fatal;

    FORM *form = nullptr;

    FormWindow() = default;
    ~FormWindow() { clear_fields(); }
    FormWindow(const FormWindow &) = delete;
    FormWindow &operator=(const FormWindow &) = delete;

    WINDOW *win() const { return window_.win(); }
    WINDOW *sub() const { return window_.inner(); }
    PANEL *panel() const { return window_.panel(); }
    // Off the screen while a screen behind this one runs, and back.
    void hide() const { hide_panel(window_.panel()); }
    void show() const { show_panel(window_.panel()); }

    // Window, panel, frame and title; false when the window cannot be made.
    bool open(int h, int w, int y, int x, const char *title);
    // Builds and posts the form, the cursor on `first`.
    void post(FIELD *first);
    // The form and its fields go; the window stays for the next post.
    void clear_fields();
    void close();

    FIELD *current() const { return form ? current_field(form) : nullptr; }
    // The field text padded to its width, and without trailing blanks.
    std::string text(const FIELD *f) const;
    std::string trimmed(const FIELD *f) const;
    // Writes the text only when it differs from what the field shows.
    void set(FIELD *f, const std::string &text);
    void visible(FIELD *f, bool on);
    bool go(FIELD *f);
    // Moves to the previous field (Up, Left) or the next one (any other key);
    // false when the form refused.
    bool move(int key);
    // Cursor to the current field, one panel update, one screen update.
    void refresh();

protected:
    FIELD *add_label(int row, int col, int width, const char *text, attr_t attr, bool new_page);
    // `checked`: the form refuses to leave a field whose text none of its
    // choices has; otherwise values change only through the choices.
    FIELD *add_value(int row, int col, int width, const std::string &text, List list, bool checked);
    void set_type(FIELD *f, List list);
    int index(const FIELD *f) const;

    // Declared first, freed last: the form lives in its windows.
    PanelWindow window_;
    std::vector<FIELD *> fields_;
    std::vector<bool> labels_;
};

template <class Info>
class FormScreen : public FormWindow {
public:
    FIELD *label(int row, int col, const char *text, attr_t attr, bool new_page = false)
    {
        return label(row, col, static_cast<int>(std::char_traits<char>::length(text)), text, attr, new_page);
    }
    FIELD *label(int row, int col, int width, const char *text, attr_t attr, bool new_page = false, Info in = {})
    {
        FIELD *f = add_label(row, col, width, text, attr, new_page);
        infos_.push_back(in);
        return f;
    }
    FIELD *value(int row, int col, int width, const std::string &text, Info in, bool checked = false)
    {
        FIELD *f = add_value(row, col, width, text, in.list, checked);
        infos_.push_back(in);
        return f;
    }
    void clear_fields()
    {
        FormWindow::clear_fields();
        infos_.clear();
    }
    void close()
    {
        FormWindow::close();
        infos_.clear();
    }

    const Info &info(const FIELD *f) const
    {
        static const Info none{};
        int i = index(f);
        return i < 0 ? none : infos_[i];
    }
    void set_list(FIELD *f, List list)
    {
        int i = index(f);
        if (i >= 0 && infos_[i].list != list) {
            infos_[i].list = list;
            set_type(f, list);
        }
    }
    // The value fields in form order (active ones only when asked).
    std::vector<FIELD *> values(bool active_only) const
    {
        std::vector<FIELD *> out;
        for (size_t i = 0; i < fields_.size(); i++)
            if (!labels_[i] && (!active_only || (field_opts(fields_[i]) & O_ACTIVE)))
                out.push_back(fields_[i]);
        return out;
    }
    // The first value field whose Info satisfies `pred`.
    template <class Pred>
    FIELD *find_if(Pred pred) const
    {
        for (size_t i = 0; i < fields_.size(); i++)
            if (!labels_[i] && pred(infos_[i]))
                return fields_[i];
        return nullptr;
    }
    // Every value field whose Info satisfies `pred`.
    template <class Pred>
    std::vector<FIELD *> all_if(Pred pred) const
    {
        std::vector<FIELD *> out;
        for (size_t i = 0; i < fields_.size(); i++)
            if (!labels_[i] && pred(infos_[i]))
                out.push_back(fields_[i]);
        return out;
    }

private:
    std::vector<Info> infos_;
};

}  // namespace ui
