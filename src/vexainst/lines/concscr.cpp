// The concentrator and EBI module screen of K/Z and VEX/Z boards: one form
// page per line, a model per concentrator and up to three modules behind
// each concentrator of a VEX/Z board.
#include <cstdlib>

#include "support/common.h"
#include "vexainst/lines/kit.h"
#include "vexainst/runstate.h"

namespace lines {
namespace {
// Kinds stored in each value field's info; find, rules and help tell the model, module and
// line-number fields apart by them.
enum { K_MODEL = 18, K_EBI = 19, K_LINENO = 20 };
// Choice list of the line-number field; the chosen index is also the form page to show.
const char *const line_numbers[] = {"1", "2", nullptr};
// Padded to the 10-column width of the model and module fields, so comparisons with field text
// match.
const char NONE[] = "None      ";
// Cap on concentrators plus modules counted by units(); PAGE_CONCS only limits how many
// concentrators one page draws.
constexpr int MAX_UNITS = 14;
constexpr int PAGE_CONCS = 8;  // what one page can show

// The texts that count as one unit, padded to the field width; anything else, such as NONE, does
// not count.
bool is_unit_text(const std::string &t)
{
    static const char *const units[] = {
        "VEX/HUB-16", "K/HUB-16  ", "K/HUB-8   ", "Modem/8vm ", "Modem/4vm ", "PORTS/16vm", "PORTS/8vm ", "PORTS/8vmp"};
    for (const char *u : units)
        if (t == u)
            return true;
    return false;
}

// K/HUB models take no EBI modules, as rules enforces.
bool is_khub(const std::string &t) { return t == "K/HUB-16  " || t == "K/HUB-8   "; }

using ui::Outcome;

// One run of the screen for one board. build lays out one form page per line, conc_keys sends each
// key to a handler, and the handler's Outcome ends or continues the run. speeds_ is indexed by the
// field's line, which is also its page.
class ConcScreenRun {
public:
    explicit ConcScreenRun(int board) : board_(board) { }
    int loop();

    Outcome next_choice(int key);
    Outcome leave_field(int key);
    Outcome quit(int key);
    Outcome help(int key);
    Outcome choices(int key);
    Outcome next_line(int key);
    Outcome previous(int key);
    Outcome go_on(int key);
    Outcome select_ids(int key);
    // This screen's F5 leads to the installation; the legend rows of this
    // screen show F5 either way, so the refusal is the action's (after the
    // unit check every key but Esc, F1 and F2 makes).
    bool may_go_on() const { return others_configured(board_); }
    bool manual_ids() const { return !run.auto_ids; }
    void show_legend() const { ::show_legend(manual_ids() ? Legend::IdSelectMore : Legend::LineMore); }
    void refresh() { s_.refresh(); }
    WINDOW *key_window() const { return s_.win(); }

private:
    bool build();
    int units() const;
    bool units_ok();
    bool rules(FIELD *f);
    void store();
    void show_page(int page);
    void label_visible(FIELD *f, bool on);
    FIELD *module_field(int unit, int slot) const { return s_.find(K_EBI, -1, unit, slot); }
    int page() const { return form_page(s_.form); }

    int board_;
    bool vexz_ = false;
    std::vector<std::string> speeds_;                      // per page
    std::vector<std::pair<FIELD *, FIELD *>> ebi_labels_;  // module field, its label
    FormScreen s_;
};

// F6 carries manual_ids as a third member. That is the same test show_legend uses to pick the
// legend that shows F6=SelectID.
const ui::Binding<ConcScreenRun> conc_keys[] = {
    {{' ', ui::CTRL_A}, &ConcScreenRun::next_choice},
    {ui::NAV_KEYS, &ConcScreenRun::leave_field},
    {ui::QUIT_KEYS, &ConcScreenRun::quit},
    {{KEY_F(1)}, &ConcScreenRun::help},
    {{KEY_F(2)}, &ConcScreenRun::choices},
    {{KEY_F(3)}, &ConcScreenRun::next_line},
    {{KEY_F(4)}, &ConcScreenRun::previous},
    {{KEY_F(5)}, &ConcScreenRun::go_on},
    {{KEY_F(6)}, &ConcScreenRun::select_ids, &ConcScreenRun::manual_ids},
};

// Fails when the board is missing or the window cannot open, and loop then returns 1. The window
// takes LINES-5 rows by COLS-2 columns from row 3, column 1.
bool ConcScreenRun::build()
{
    NODE *b = find_board(board_);
    if (!b)
        return false;
    vexz_ = is_vexz_type(b->b.brdtype);
    if (!s_.open(LINES - 1 - 4, COLS - 2, 3, 1, vexz_ ? " VEX/Z Line Configuration " : " K/Z Line Configuration "))
        return false;
    int unit = 0;
    FIELD *first = nullptr;
    for (int p = 0; p < 2; p++) {
        NODE *l = board_line(b, p);
        // The last argument is true only for the second line's heading, where the second line's
        // fields begin.
        s_.label(0, 3, "Configuration of Line:", label_attr(), p > 0);
        FIELD *no = s_.value(0, 26, 1, std::to_string(p + 1), {K_LINENO, line_numbers, p});
        if (!first)
            first = no;
        s_.label(0, 29, "Cable Type:", label_attr());
        std::string cable = line_cable_text(l);
        s_.label(0, 42, 13, cable.c_str(), white_attr());
        s_.label(0, 57, "Speed:", label_attr());
        // A missing line or one with no stored speed shows "10M", padded to the 6-column label.
        std::string speed = l && l->l.has_speed ? speed_text(l->l.speed) : "10M   ";
        speeds_.push_back(speed);
        s_.label(0, 65, 6, speed.c_str(), white_attr());
        // A missing line still gets its heading and a speeds_ entry, which keeps speeds_ indexed
        // by line, but no concentrators.
        if (!l)
            continue;
        int shown = 0;
        // unit keeps counting the concentrators that are skipped for lack of room, so every
        // concentrator of the board keeps its own number.
        for (int k = 0; NODE *c = line_conc(l, k); k++, unit++) {
            if (shown == PAGE_CONCS)
                continue;  // a stored line with more than a page holds
            // Concentrator n sits on row 2n-1 and its modules on row 2n; n=8 uses rows 15 and 16.
            int n = ++shown;
            std::string head = "Concentrator " + std::to_string(n) + ":    Model:";
            s_.label(2 * n - 1, 5, head.c_str(), label_attr());
            s_.value(2 * n - 1, 32, 10, conc_model_text(c), {K_MODEL, conc_model_list(vexz_), p, unit});
            // Only the recorded modules and one empty slot after them are shown. With one recorded
            // module, slots 0 and 1 are visible and slot 2 is hidden. On K/Z boards all three
            // slots stay hidden and show None.
            int recorded = count_children(c, MODULE_NODE);
            for (int slot = 0; slot < 3; slot++) {
                std::string lt = "EBI " + std::to_string(slot + 1) + ":";
                FIELD *lab = s_.label(2 * n, 7 + 20 * slot, lt.c_str(), label_attr());
                std::string text = vexz_ ? module_text(conc_module(c, slot), NONE) : NONE;
                FIELD *mf = s_.value(2 * n, 14 + 20 * slot, 10, text, {K_EBI, ebi_list(), p, unit, slot});
                // Remembers each module field's label so label_visible can show or hide both
                // together.
                ebi_labels_.push_back({mf, lab});
                bool on = vexz_ && slot <= recorded;
                s_.visible(mf, on);
                s_.visible(lab, on);
            }
        }
    }
    s_.post(first);
    return true;
}

void ConcScreenRun::label_visible(FIELD *f, bool on)
{
    s_.visible(f, on);
    for (auto &[mf, lab] : ebi_labels_)
        if (mf == f)
            s_.visible(lab, on);
}

// Counts the model and module fields returned by s_.values(false) whose text names a unit.
int ConcScreenRun::units() const
{
    int n = 0;
    for (FIELD *f : s_.values(false)) {
        int kind = s_.info(f).kind;
        if ((kind == K_MODEL || kind == K_EBI) && is_unit_text(s_.text(f)))
            n++;
    }
    return n;
}

// More than 14 units shows a notice; callers then neither move the cursor nor store.
bool ConcScreenRun::units_ok()
{
    if (units() > MAX_UNITS) {
        notice_page("/etc/nurv/text/info/vexa_exceed");
        return false;
    }
    return true;
}

// The rules for the field being left; false keeps the cursor in it.
bool ConcScreenRun::rules(FIELD *f)
{
    const FieldInfo in = s_.info(f);
    std::string t = s_.text(f);
    // A K/HUB at a speed that khub_refused_speed rejects becomes VEX/HUB-16, with its ports
    // updated, and the cursor stays. An accepted K/HUB clears every module to None, with a notice
    // for each that held one, and hides slots 1 and 2.
    if (in.kind == K_MODEL) {
        if (is_khub(t) && khub_refused_speed(speeds_[in.line])) {
            notice_page("/etc/nurv/text/info/vexa_speedinfo1");
            s_.set(f, "VEX/HUB-16");
            SetConcModelPorts(board_, in.unit, "VEX/HUB-16");
            return false;
        }
        if (is_khub(t)) {
            for (int slot = 0; slot < 3; slot++) {
                FIELD *m = module_field(in.unit, slot);
                if (m && s_.text(m) != NONE) {
                    s_.set(m, NONE);
                    notice_page("/etc/nurv/text/info/vexa_noebi");
                }
                if (slot > 0)
                    label_visible(m, false);
            }
        }
        return true;
    }
    // Line-number fields have no rules.
    if (in.kind != K_EBI)
        return true;
    // A module needs a non-K/HUB model before slot 0, or a module in the slot before it. Otherwise
    // it goes back to None. Setting slot 1 while slot 0 is None is refused. An accepted module
    // reveals the next slot.
    if (t != NONE) {
        FIELD *before = in.slot == 0 ? s_.find(K_MODEL, -1, in.unit) : module_field(in.unit, in.slot - 1);
        std::string bt = s_.text(before);
        if ((in.slot == 0 && is_khub(bt)) || (in.slot > 0 && bt == NONE)) {
            s_.set(f, NONE);
            notice_page("/etc/nurv/text/info/vexa_noebi");
        } else if (FIELD *next = module_field(in.unit, in.slot + 1)) {
            label_visible(next, true);
        }
    } else {
        for (int slot = in.slot + 1; slot < 3; slot++) {
            FIELD *m = module_field(in.unit, slot);
            s_.set(m, NONE);
            label_visible(m, false);
        }
    }
    return true;
}

// Builds one setting per concentrator of the board in child order. It takes the screen's texts
// when a model field with that unit number exists, and the tree's values otherwise, which covers
// the ones the page had no room for.
void ConcScreenRun::store()
{
    NODE *b = find_board(board_);
    std::vector<ConcSetting> cs;
    for (int i = 0; NODE *c = b ? nth_child(b, CONC_NODE, i) : nullptr; i++) {
        ConcSetting one;
        if (FIELD *model = s_.find(K_MODEL, -1, i)) {
            one.model = s_.text(model);
            for (int slot = 0; slot < 3; slot++)
                one.modules.push_back(s_.text(module_field(i, slot)));
        } else {
            // Not on the screen: stays as it is.
            one.model = conc_model_text(c);
            for (int slot = 0; slot < 3; slot++)
                one.modules.push_back(module_text(conc_module(c, slot), NONE));
        }
        cs.push_back(one);
    }
    SaveVexLineInfo(board_, cs);
}

// Switches the form page and puts the cursor on that page's line-number field.
void ConcScreenRun::show_page(int page)
{
    set_form_page(s_.form, page);
    s_.go(s_.find(K_LINENO, page));
}

// On the line number, Space toggles between the two lines. Elsewhere it refuses once 14 or more
// units are counted, since the next choice could add one. A model change updates the tree's ports
// at once.
Outcome ConcScreenRun::next_choice(int)
{
    FIELD *f = s_.current();
    const FieldInfo in = s_.info(f);
    if (in.kind == K_LINENO) {
        show_page(1 - page());
    } else if (units() > MAX_UNITS - 1) {
        notice_page("/etc/nurv/text/info/vexa_exceed");
    } else {
        s_.set(f, lines::next_choice(in.list, s_.text(f)));
        if (in.kind == K_MODEL)
            SetConcModelPorts(board_, in.unit, s_.text(f));
    }
    return Outcome::Stay;
}

// Moves only after the unit cap and the field's rules pass. Left, Down and Up have their own
// requests, and every other navigation key goes to the next field.
Outcome ConcScreenRun::leave_field(int key)
{
    if (units_ok() && rules(s_.current())) {
        int req = key == KEY_LEFT ? REQ_PREV_FIELD
            : key == KEY_DOWN     ? REQ_DOWN_FIELD
            : key == KEY_UP       ? REQ_UP_FIELD
                                  : REQ_NEXT_FIELD;
        form_driver(s_.form, req);
    }
    return Outcome::Stay;
}

// Leaves without storing; loop turns Abort into 2.
Outcome ConcScreenRun::quit(int)
{
    s_.close();
    return Outcome::Abort;
}

Outcome ConcScreenRun::help(int)
{
    int kind = s_.info(s_.current()).kind;
    help_page(kind == K_MODEL ? "/etc/nurv/text/info/vexa_concinfo1"
            : kind == K_EBI   ? "/etc/nurv/text/info/vexa_ebiinfo"
                              : "/etc/nurv/text/info/vexa_lineinfo1");
    return Outcome::Stay;
}

// Beeps on a field without a list; a negative index from choose means nothing was picked. A pick
// that pushes the count over 14 restores the old text and ports. The result of rules is ignored
// because the cursor does not move here.
Outcome ConcScreenRun::choices(int)
{
    FIELD *f = s_.current();
    const FieldInfo in = s_.info(f);
    if (!in.list) {
        beep();
        return Outcome::Stay;
    }
    int i = choose(f, in.list);
    if (i < 0)
        return Outcome::Stay;
    std::string old = s_.text(f);
    s_.set(f, in.list[i]);
    if (in.kind == K_MODEL)
        SetConcModelPorts(board_, in.unit, in.list[i]);
    if (units() > MAX_UNITS) {
        s_.set(f, old);
        if (in.kind == K_MODEL)
            SetConcModelPorts(board_, in.unit, old);
        notice_page("/etc/nurv/text/info/vexa_exceed");
        return Outcome::Stay;
    }
    rules(f);
    if (in.kind == K_LINENO && i != page())
        show_page(i);
    return Outcome::Stay;
}

// Changes line without storing.
Outcome ConcScreenRun::next_line(int)
{
    if (units_ok() && rules(s_.current()))
        show_page(1 - page());
    return Outcome::Stay;
}

// Stores before closing, so going back keeps the edits; loop turns Back into 1.
Outcome ConcScreenRun::previous(int)
{
    if (units_ok() && rules(s_.current())) {
        store();
        s_.close();
        return Outcome::Back;
    }
    return Outcome::Stay;
}

// The order matters: cap check, then the other boards configured (beep if not), rules, store,
// automatic IDs, and only then the installation. When finish_sequence returns non-zero, the screen
// is shown again and the legend marked for redraw.
Outcome ConcScreenRun::go_on(int)
{
    if (!units_ok())
        return Outcome::Stay;
    if (!may_go_on()) {
        beep();
        return Outcome::Stay;
    }
    if (!rules(s_.current()))
        return Outcome::Stay;
    store();
    if (run.auto_ids)
        AssignIdsAll();
    s_.hide();
    if (finish_sequence() == 0) {
        s_.close();
        return Outcome::Done;
    }
    s_.show();
    legend_invalidate();
    return Outcome::Stay;
}

// Stores first so ManualId works from the screen's values, then touches the window so it redraws
// over what ManualId drew.
Outcome ConcScreenRun::select_ids(int)
{
    if (units_ok() && rules(s_.current())) {
        store();
        ManualId(board_);
        legend_invalidate();
        touchwin(s_.win());
    }
    return Outcome::Stay;
}

// Returns 0 when the installation finished, 2 on abort, and 1 on a build failure or a return to
// the previous screen.
int ConcScreenRun::loop()
{
    if (!build())
        return 1;
    switch (ui::run_screen<ConcScreenRun>(*this, conc_keys)) {
    case Outcome::Done:
        return 0;
    case Outcome::Abort:
        return 2;
    default:
        return 1;
    }
}
}  // namespace

// Each call builds a fresh run, so no field state carries over between visits.
int ConcScreen(int board)
{
    ConcScreenRun r(board);
    return r.loop();
}

}  // namespace lines
