// Key tables: which binding a key finds and whether the screen takes it.
#include <gtest/gtest.h>

#include <vector>

#include "support/ui/keys.h"

namespace {
using ui::Outcome;

// Screen records each handler call in done: go pushes the key and ends the screen, stay pushes the
// negated key and keeps it, so a test can tell which handler ran for a key.
struct Screen {
    bool open = false;
    std::vector<int> done;
    Outcome go(int key)
    {
        done.push_back(key);
        return Outcome::Done;
    }
    Outcome stay(int key)
    {
        done.push_back(-key);
        return Outcome::Stay;
    }
    bool is_open() const { return open; }
};

// Bindings are tried in order: navigation keys reach stay first, F5 runs go only while is_open
// holds, and the empty key list catches every other key.
const ui::Binding<Screen> table[] = {
    {ui::NAV_KEYS, &Screen::stay}, {{KEY_F(5)}, &Screen::go, &Screen::is_open}, {{}, &Screen::stay},  // everything else
};
// Without a catch-all entry, every key but F5 finds no binding.
const ui::Binding<Screen> no_rest[] = {
    {{KEY_F(5)}, &Screen::go, &Screen::is_open},
};

TEST(KeyTable, GatedKeysRunOnlyWhileOffered)
{
    struct Case {
        bool open;
        int key;
        Outcome outcome;
        std::vector<int> done;
    } cases[] = {
        {false, KEY_F(5), Outcome::Stay, {}},  // refused: nothing runs
        {true, KEY_F(5), Outcome::Done, {KEY_F(5)}}, {false, KEY_UP, Outcome::Stay, {-KEY_UP}},
        {false, 'x', Outcome::Stay, {-'x'}},  // the catch-all binding
    };
    for (const Case &c : cases) {
        Screen s;
        s.open = c.open;
        // offers is false only for F5 on a closed screen.
        EXPECT_EQ(ui::offers<Screen>(s, table, c.key), c.open || c.key != KEY_F(5)) << c.key;
        EXPECT_EQ(ui::dispatch_key<Screen>(s, table, c.key), c.outcome) << c.key;
        EXPECT_EQ(s.done, c.done) << c.key;
    }
}

TEST(KeyTable, KeysWithoutBindingAreRefused)
{
    Screen s;
    s.open = true;
    EXPECT_FALSE(ui::offers<Screen>(s, no_rest, 'x'));
    // A refused key yields Stay and calls no handler, so done stays empty.
    EXPECT_EQ(ui::dispatch_key<Screen>(s, no_rest, 'x'), Outcome::Stay);
    EXPECT_TRUE(s.done.empty());
}
}  // namespace
