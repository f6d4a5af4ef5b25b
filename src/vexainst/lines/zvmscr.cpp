// The module screen of Zvm boards and its host-adapter diagram.
#include "support/common.h"
#include "vexainst/lines/kit.h"
#include "vexainst/runstate.h"

namespace lines {
namespace {
// The field kind passed with each value field on this screen.
enum { K_MODULE = 11 };

using ui::Outcome;

// Drives the Zvm module screen. Every move between fields, every choice from the list, and F4 or
// F5 saves the whole form through SaveZvm, so the tree follows the screen. Moving between fields
// and choosing from the list also redraw the diagram.
class ZvmRun {
public:
    ZvmRun(int board, int count) : board_(board), count_(count) { }
    int loop();

    Outcome next_choice(int key);
    Outcome leave_field(int key);
    Outcome back(int key);
    Outcome help(int key);
    Outcome choices(int key);
    Outcome previous(int key);
    Outcome go_on(int key);
    Outcome select_ids(int key);
    // F5 leads straight to the installation.
    bool may_go_on() const { return others_configured(board_); }
    bool manual_ids() const { return !run.auto_ids; }
    void show_legend() const { ::show_legend(line_legend(may_go_on(), manual_ids())); }
    void refresh() { s_.refresh(); }
    WINDOW *key_window() const { return s_.win(); }

private:
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (FIELD *f : s_.values(false))
            t.push_back(s_.text(f));
        return t;
    }
    void store()
    {
        SaveZvm(board_, texts());
        if (run.auto_ids)
            AssignIdsAll();
    }
    void redraw() { draw_zvm_diagram(s_.win(), find_board(board_)); }
    int board_, count_;
    FormScreen s_;
};

// A binding with a third member is active only while that predicate holds: F5 when the other
// boards are configured, and F6 when letters are assigned by hand.
const ui::Binding<ZvmRun> zvm_keys[] = {
    {{' ', ui::CTRL_A}, &ZvmRun::next_choice},
    {ui::NAV_KEYS, &ZvmRun::leave_field},
    {ui::QUIT_KEYS, &ZvmRun::back},
    {{KEY_F(1)}, &ZvmRun::help},
    {{KEY_F(2)}, &ZvmRun::choices},
    {{KEY_F(4)}, &ZvmRun::previous},
    {{KEY_F(5)}, &ZvmRun::go_on, &ZvmRun::may_go_on},
    {{KEY_F(6)}, &ZvmRun::select_ids, &ZvmRun::manual_ids},
};

Outcome ZvmRun::next_choice(int)
{
    FIELD *f = s_.current();
    s_.set(f, lines::next_choice(zvm_module_list(), s_.text(f)));
    return Outcome::Stay;
}

// Saves before moving, so the diagram already shows the field being left.
Outcome ZvmRun::leave_field(int key)
{
    store();
    redraw();
    s_.move(key);
    return Outcome::Stay;
}

Outcome ZvmRun::back(int)
{
    // Leaves without saving, unlike F4, which saves first.
    s_.close();
    return Outcome::Back;
}

Outcome ZvmRun::help(int)
{
    help_page("/etc/nurv/text/info/vexa_mod");
    return Outcome::Stay;
}

Outcome ZvmRun::choices(int)
{
    FIELD *f = s_.current();
    int i = choose(f, zvm_module_list());
    if (i >= 0) {
        s_.set(f, zvm_module_list()[i]);
        store();
        redraw();
    }
    return Outcome::Stay;
}

Outcome ZvmRun::previous(int)
{
    store();
    s_.close();
    return Outcome::Back;
}

// The screen is hidden while finish_sequence runs. On failure it is shown again, and the legend is
// invalidated so that it is redrawn.
Outcome ZvmRun::go_on(int)
{
    store();
    s_.hide();
    if (finish_sequence() == 0) {
        s_.close();
        return Outcome::Done;
    }
    s_.show();
    legend_invalidate();
    redraw();
    return Outcome::Stay;
}

Outcome ZvmRun::select_ids(int)
{
    ZvmManualId(board_);
    legend_invalidate();
    redraw();
    touchwin(s_.win());
    return Outcome::Stay;
}

// Brings the tree to count modules before opening the screen, so each field n reads an existing
// module n-1. Fields sit on rows 1 to count.
int ZvmRun::loop()
{
    NODE *b = find_board(board_);
    if (!b)
        return 1;
    ZvmBringToCount(board_, count_);
    if (!s_.open(LINES - 1 - 6, COLS - 4, 5, 2, " Module Configuration "))
        return 1;
    FIELD *first = nullptr;
    for (int n = 1; n <= count_; n++) {
        std::string lt = "PORTS Module " + std::to_string(n) + ":";
        s_.label(n, 23, 15, lt.c_str(), label_attr());
        FIELD *f = s_.value(
            n, 40, 10, module_text(board_module(b, n - 1), "PORTS/16vm"), {K_MODULE, zvm_module_list(), 0, n - 1});
        if (!first)
            first = f;
    }
    s_.post(first);
    // The first save writes any defaulted field texts back to the tree before the first key is
    // read.
    store();
    redraw();
    return ui::run_screen<ZvmRun>(*this, zvm_keys) == Outcome::Done ? 0 : 1;
}
}  // namespace

// Returns 0 only when the screen ends Done, which happens when F5's finish_sequence succeeds. It
// returns 1 otherwise, including when the board is missing or the window cannot be opened.
int ZvmConf(int board, int modules)
{
    ZvmRun r(board, modules);
    return r.loop();
}

}  // namespace lines
