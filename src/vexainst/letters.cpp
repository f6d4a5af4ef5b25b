// Port ID letters: the pool of free letters and the automatic choice.
#include <cstdio>
#include <cstring>

#include "vexainst/edits.h"

namespace {
// The free letters in alphabetical order, shared by every function below; empty until
// build_letter_pool or set_letter_pool fills it.
std::string pool;
}  // namespace

void build_letter_pool(const CommandRunner &runner)
{
    pool.clear();
    // Each letter but p gets one shell command that prints the exit status of ls. A "0" means some
    // /dev/tty node with that letter and two digits exists, so the letter is taken; any other
    // answer adds it to the pool.
    for (char c = 'a'; c <= 'z'; c++) {
        if (c == 'p')
            continue;
        char cmd[80];
        snprintf(cmd, sizeof cmd, "ls /dev/tty%c[0-9][0-9] >/dev/null 2>&1;echo $?", c);
        std::string answer;
        // A runner failure leaves the letter out rather than treating it as free.
        if (!runner(cmd, answer)) {
            fputs("err\n", stderr);
            continue;
        }
        if (answer != "0")
            pool += c;
    }
}

const std::string &letter_pool() { return pool; }

void set_letter_pool(const std::string &p) { pool = p; }

int letter_use_count(char letter)
{
    int n = 0;
    for (const NODE *u : const_all_units())
        if (unit_has_id(u) && unit_id(u) == letter)
            n++;
    return n;
}

// Counts the uses of each letter over all units. The first pool letter with no use wins, then the
// first with at most 5 uses, and 'a' is the last resort. Example: pool "ab" with a used 3 times
// and b twice gives 'a'.
char next_free_letter()
{
    int uses[26] = {};
    for (const NODE *u : const_all_units()) {
        char id = unit_id(u);
        if (unit_has_id(u) && id >= 'a' && id <= 'z')
            uses[id - 'a']++;
    }
    for (char c : pool)
        if (uses[c - 'a'] == 0)
            return c;
    for (char c : pool)
        if (uses[c - 'a'] <= 5)
            return c;
    return 'a';
}

// Only a seventh use of a letter counts as exhausted.
bool letter_exhausted(char letter) { return letter_use_count(letter) > 6; }

// A letter outside the pool gives 0, the same as the first pool letter.
int letter_position(char letter)
{
    size_t at = pool.find(letter);
    return at == std::string::npos ? 0 : static_cast<int>(at);
}

// Wraps around the pool: with pool "bcd", 'd' gives 'b', 'c' gives 'd', and 'x' gives 'b'.
char pool_letter_after(char letter)
{
    if (pool.empty())
        return 'a';
    size_t at = pool.find(letter);
    if (at == std::string::npos || at + 1 >= pool.size())
        return pool[0];
    return pool[at + 1];
}
