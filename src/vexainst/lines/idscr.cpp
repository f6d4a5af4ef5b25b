// Choosing port ID letters by hand: the ID selection screens of
// concentrator boards and Zvm boards, and the letter pick-list.
#include <algorithm>

#include "support/common.h"
#include "support/ui/popup.h"
#include "vexainst/lines/kit.h"
#include "vexainst/runstate.h"

namespace lines {
namespace {
// Lets the user set each unit's port ID letter by hand, using a form of one-letter fields with the
// letter pool shown below. There is one field per concentrator and module of a board, or per Zvm
// module. IdRun builds the form from the board's tree nodes and tags each field with its unit's
// index. Every handler that changes or leaves a field writes all letters back through
// StoreLetters. Space steps to the next pool letter and F2 opens letter_picklist beside the field.
// Space and leaving a field refuse an exhausted letter on concentrator boards only, while the F2
// pick-list refuses it on either kind.
enum { K_ID = 30 };
const char EXHAUST[] = "/etc/nurv/text/info/vexa_idexhaust";

// The pool as an enumeration list.
struct PoolList {
    std::vector<std::string> texts;
    std::vector<const char *> ptrs;
    PoolList()
    {
        for (char c : letter_pool())
            texts.emplace_back(1, c);
        // ptrs is filled only after texts is complete, because an emplace_back that reallocates
        // would move the short strings and leave earlier c_str pointers dangling.
        for (const std::string &t : texts)
            ptrs.push_back(t.c_str());
        // The trailing nullptr ends the List, as a List must be nullptr-terminated.
        ptrs.push_back(nullptr);
    }
    List list() const { return ptrs.data(); }
};

std::string letter_text(const NODE *u)
{
    // A unit with no ID, or with a zero ID byte, shows a single blank so the one-wide field always
    // has a character.
    char c = unit_id(u);
    return std::string(1, unit_has_id(u) && c ? c : ' ');
}

using ui::Outcome;

class IdRun {
public:
    IdRun(int board, bool zvm) : board_(board), zvm_(zvm) { }
    void loop();

    Outcome leave_field(int key);
    Outcome next_letter(int key);
    Outcome help(int key);
    Outcome choices(int key);
    Outcome ignore(int) { return Outcome::Stay; }
    void show_legend() const { ::show_legend(Legend::IdSelection); }
    void refresh() { s_.refresh(); }
    WINDOW *key_window() const { return s_.win(); }

private:
    bool build();
    void store();
    char letter(FIELD *f) const { return s_.text(f)[0]; }
    // An exhausted letter is shown and refused where the letters are shared.
    bool refused(char c);
    int board_;
    bool zvm_;
    // Owns the strings the ID fields' choice list points into; it is declared before s_, so it is
    // destroyed after the form.
    PoolList pool_;
    // Filled by build in tree order; each field's FieldInfo.unit indexes into it.
    std::vector<NODE *> units_;
    FormScreen s_;
};

// Leaving the screen stores the letters as leaving a field does.
const ui::Binding<IdRun> id_keys[] = {
    {ui::NAV_KEYS, &IdRun::leave_field},
    {ui::QUIT_KEYS, &IdRun::leave_field},
    {{' '}, &IdRun::next_letter},
    {{KEY_F(1)}, &IdRun::help},
    {{KEY_F(2)}, &IdRun::choices},
    {{}, &IdRun::ignore},
};

bool IdRun::build()
{
    units_ = board_units(board_);
    // Height: the longer column, the pool line and the frame; a stored board
    // with more units than fit shows the first ones.
    int h = std::min(LINES - 1 - 3, 24), w = COLS - 4;
    const char *title = zvm_ ? " Select IDs " : " ID Selection ";
    if (!s_.open(h, w, 2, 2, title))
        fatal_exit(zvm_ ? "Error return from newwin in ZvmManualId." : "Error return from newwin in ManualId.",
            program_name());
    // Example: with h = 24, last_row is 19, so rows 0 to 19 can hold units and the pool line ends
    // up no lower than row 21.
    int last_row = h - 2 - 3;  // rows left above the pool display
    FIELD *first = nullptr;
    int bottom = 0;
    if (zvm_) {
        // Zvm units fill one column, one row each; units past last_row get no field but stay in
        // units_.
        for (size_t i = 0; i < units_.size() && static_cast<int>(i) <= last_row; i++) {
            std::string lt = "Select ID for PORTS module " + std::to_string(i + 1) + ":";
            s_.label(static_cast<int>(i), 10, lt.c_str(), label_attr());
            FIELD *f = s_.value(static_cast<int>(i), 42, 1, letter_text(units_[i]), {K_ID, pool_.list(), 0, int(i)});
            if (!first)
                first = f;
            // The pool line goes one blank row below the last unit, so three units give bottom 4.
            bottom = static_cast<int>(i) + 2;
        }
    } else {
        NODE *b = find_board(board_);
        int row[2] = {0, 0}, line = -1, conc = 0, mod = 0;
        size_t u = 0;
        // Walks the nodes after the board record up to the next board record; a board that is not
        // found gives no fields.
        for (NODE *n = b ? b->next : nullptr; n && n->type != BOARD_NODE; n = n->next) {
            if (n->type == LINE_NODE) {
                // Each line node moves to the next column, and a third line would share column 1
                // with the second.
                line = std::min(line + 1, 1);
                conc = 0;
                std::string lt = "Line " + std::to_string(line + 1) + ":";
                if (row[line] <= last_row)
                    s_.label(row[line]++, 2 + 40 * line, lt.c_str(), white_attr());
                continue;
            }
            if (n->type != CONC_NODE && n->type != MODULE_NODE)
                continue;
            // Units met before any line node go in column 0.
            int col = 40 * std::max(line, 0);
            int &r = row[std::max(line, 0)];
            std::string lt;
            if (n->type == CONC_NODE) {
                lt = "Concentrator " + std::to_string(++conc) + ":";
                // Module numbering restarts under each concentrator.
                mod = 0;
            } else {
                lt = "EBI module " + std::to_string(++mod) + ":";
            }
            if (r <= last_row) {
                s_.label(r, col + (n->type == CONC_NODE ? 4 : 6), lt.c_str(), label_attr());
                FIELD *f = s_.value(r, col + 24, 1, letter_text(n), {K_ID, pool_.list(), 0, int(u)});
                if (!first)
                    first = f;
                r++;
            }
            // u counts every concentrator and module, shown or not, so each field's unit index
            // stays that unit's position in tree order.
            u++;
        }
        bottom = std::max(row[0], row[1]) + 1;
    }
    bottom = std::min(bottom, h - 3);
    s_.label(bottom, 2, "Available ID letters:", label_attr());
    // Only the first 40 pool letters are shown, in a 40-wide label.
    s_.label(bottom, 24, 40, letter_pool().substr(0, 40).c_str(), white_attr());
    s_.post(first);
    return true;
}

void IdRun::store()
{
    std::vector<char> letters;
    // Starts from the letters the units already have, so units without a field and fields left
    // blank keep their stored letter.
    for (NODE *u : units_)
        letters.push_back(unit_id(u));
    for (FIELD *f : s_.values(false)) {
        size_t i = s_.info(f).unit;
        char c = letter(f);
        if (i < letters.size() && c != ' ')
            letters[i] = c;
    }
    StoreLetters(board_, letters);
}

bool IdRun::refused(char c)
{
    if (zvm_ || !letter_exhausted(c))
        return false;
    notice_page(EXHAUST);
    // touchwin makes the next refresh redraw the whole form over the notice page.
    touchwin(s_.win());
    return true;
}

Outcome IdRun::leave_field(int key)
{
    // An exhausted letter keeps the cursor on the field and stores nothing.
    if (refused(letter(s_.current())))
        return Outcome::Stay;
    store();
    // Navigation and quit keys both arrive here; ESC, q and Q close after storing, and any other
    // key moves to another field.
    if (key == ui::ESC || key == 'q' || key == 'Q') {
        s_.close();
        return Outcome::Back;
    }
    s_.move(key);
    return Outcome::Stay;
}

Outcome IdRun::next_letter(int)
{
    FIELD *f = s_.current();
    // step_letter gives the pool letter after the current one, or the first pool letter when the
    // field is blank or holds a letter outside the pool.
    char next = step_letter(letter(f));
    if (refused(next))
        return Outcome::Stay;
    s_.set(f, std::string(1, next));
    store();
    return Outcome::Stay;
}

Outcome IdRun::help(int)
{
    help_page("/etc/nurv/text/info/vexa_manualid");
    return Outcome::Stay;
}

Outcome IdRun::choices(int)
{
    FIELD *f = s_.current();
    char cur = letter(f);
    int frows, fcols, frow, fcol, off, nbuf;
    // field_info gives the field's place inside the form subwindow, and adding the subwindow's
    // screen origin gives the screen cell the pick-list opens beside.
    field_info(f, &frows, &fcols, &frow, &fcol, &off, &nbuf);
    int y, x;
    getbegyx(s_.sub(), y, x);
    // An exhausted pick shows the notice and reopens the list, still starting at cur, until the
    // user leaves or picks an allowed letter.
    for (;;) {
        char chosen = letter_picklist(cur, y + frow, x + fcol);
        ::show_legend(Legend::IdSelection);
        // Leaving the list, or taking the letter the field has,
        // changes nothing (it may be an exhausted stored letter).
        if (chosen == cur)
            break;
        if (letter_exhausted(chosen)) {
            notice_page(EXHAUST);
            continue;
        }
        s_.set(f, std::string(1, chosen));
        store();
        break;
    }
    touchwin(s_.win());
    return Outcome::Stay;
}

void IdRun::loop()
{
    build();
    show_legend();
    // A board with no units has no value fields, so the key loop is skipped and only the pool is
    // shown.
    if (s_.values(false).empty()) {
        // Nothing to choose: the screen shows the pool until a key.
        update_panels();
        doupdate();
        read_key(s_.win());
        s_.close();
        return;
    }
    ui::run_screen<IdRun>(*this, id_keys);
}
}  // namespace

char letter_picklist(char current, int row, int col)
{
    const std::string &pool = letter_pool();
    if (pool.empty())
        return current;
    std::vector<std::string> texts;
    for (char c : pool)
        texts.emplace_back(1, c);
    // At most eight letters are visible at once; h adds the two frame rows and w fits one letter
    // between the borders.
    int rows = std::min<int>(8, static_cast<int>(pool.size()));
    int h = rows + 2, w = 3;
    // Opens one row above the field and three columns right of it, pulled up to stay on screen:
    // row 20 on a 25-line screen with eight rows gives h = 10 and y = min(19, 13) = 13.
    int y = std::max(0, std::min(row - 1, LINES - 2 - h)), x = std::min(col + 3, COLS - w);
    size_t at = pool.find(current);
    show_legend(Legend::PickList);
    // A current letter outside the pool passes -1 as the starting item.
    int chosen = ui::choice_popup(texts, rows, y, x, at == std::string::npos ? -1 : static_cast<int>(at),
        "Error return from newwin in ManualId.", program_name());
    // A negative result, meaning the list was left, returns current unchanged.
    return chosen < 0 ? current : pool[chosen];
}

void ManualId(int board)
{
    IdRun r(board, false);
    r.loop();
}

void ZvmManualId(int board)
{
    IdRun r(board, true);
    r.loop();
}

}  // namespace lines
