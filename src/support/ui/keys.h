// Screens as key tables: each key a screen takes is bound to an action and,
// where the screen offers it only sometimes, to the predicate that says so.
// The same predicates choose the legend, so the two cannot disagree.
#pragma once
#include <curses.h>

#include <initializer_list>
#include <span>

#include "support/common.h"
#include "support/ui/outcome.h"

namespace ui {

inline constexpr int CTRL_A = 1;
inline constexpr int ESC = 27;
// Keys that leave a field for another.
inline constexpr std::initializer_list<int> NAV_KEYS = {
    '\t', '\r', '\n', KEY_ENTER, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
inline constexpr std::initializer_list<int> QUIT_KEYS = {ESC, 'q', 'Q'};

template <class S>
struct Binding {
    std::initializer_list<int> keys;  // empty: every key no other binding has
    Outcome (S::*act)(int key);
    bool (S::*offered)() const = nullptr;  // nullptr: always offered
};

template <class S>
const Binding<S> *binding_for(std::span<const Binding<S>> table, int key)
{
    const Binding<S> *rest = nullptr;
    for (const Binding<S> &b : table) {
        if (b.keys.size() == 0)
            rest = &b;
        for (int k : b.keys)
            if (k == key)
                return &b;
    }
    return rest;
}

// Whether the screen takes KEY now.
template <class S>
bool offers(const S &s, std::span<const Binding<S>> table, int key)
{
    const Binding<S> *b = binding_for(table, key);
    return b && (!b->offered || (s.*b->offered)());
}

// One key: the action when the screen offers it, else a bell.
template <class S>
Outcome dispatch_key(S &s, std::span<const Binding<S>> table, int key)
{
    if (!offers(s, table, key)) {
        beep();
        return Outcome::Stay;
    }
    return (s.*binding_for(table, key)->act)(key);
}

// The loop of a screen: its legend (drawn only when it changed), one
// screen update, one key. S gives show_legend(), refresh() and key_window().
template <class S>
Outcome run_screen(S &s, std::span<const Binding<S>> table)
{
    for (;;) {
        s.show_legend();
        s.refresh();
        Outcome o = dispatch_key(s, table, read_key(s.key_window()));
        if (o != Outcome::Stay)
            return o;
    }
}

}  // namespace ui
