// The Basic screen and the custom line screens of K/Z, VEX/Z and Gridlet
// boards: concentrators per line, cable and speed, and the line diagram.
#include <cstdlib>

#include "support/common.h"
#include "vexainst/lines/kit.h"
#include "vexainst/runstate.h"

namespace lines {
namespace {
// Runs the line screens of a concentrator board: the Basic screen with a concentrator count per
// line, and the custom screens that add a cable and speed per line. LineScreenRun builds the form
// from the board's line records. After each change it writes every field back into the tree,
// reassigns IDs when they are automatic, and redraws the line diagram from the tree. Count fields
// are held to the concentrator limit, and a cable change can reset the line's speed. F5 leads to
// the concentrator screen, or on Gridlet to the finishing sequence, and F6 leads to manual ID
// selection.
enum { K_BASIC_COUNT = 12, K_COUNT = 14, K_CABLE = 15, K_SPEED = 16 };

using ui::Outcome;

class LineScreenRun {
public:
    LineScreenRun(int board, Variant v, bool custom) : board_(board), v_(v), custom_(custom) { }
    int loop();

    Outcome next_choice(int key);
    Outcome leave_field(int key);
    Outcome back(int key);
    Outcome help(int key);
    Outcome choices(int key);
    Outcome previous(int key);
    Outcome go_on(int key);
    Outcome select_ids(int key);
    // Only a Gridlet line screen leads straight to the installation, so
    // only it waits for the other boards; the others lead to the
    // concentrator screen.
    bool may_go_on() const { return v_ != Variant::Gridlet || others_configured(board_); }
    // Used as the F6 binding's predicate, so manual selection is offered only when IDs are not
    // assigned automatically.
    bool manual_ids() const { return !run.auto_ids; }
    void show_legend() const { ::show_legend(line_legend(may_go_on(), manual_ids())); }
    void refresh() { s_.refresh(); }
    WINDOW *key_window() const { return s_.win(); }

private:
    bool build();
    void store();
    void after_change();
    bool count_check(FIELD *f);
    void cable_rule(FIELD *f);
    bool field_check(FIELD *f);
    void move(int key);
    List list_of(FIELD *f) const;
    // Depends on type_, which build reads from the board record.
    int limit() const { return conc_limit(custom_ ? LineScreen::Custom : LineScreen::Basic, type_); }
    // A missing field or non-numeric text counts as 0.
    int count_of(FIELD *f) const { return f ? atoi(s_.text(f).c_str()) : 0; }
    FIELD *count_field(int line) const { return s_.find(custom_ ? K_COUNT : K_BASIC_COUNT, line); }
    bool vexz() const { return v_ == Variant::VexZ; }

    int board_;
    Variant v_;
    bool custom_;
    int type_ = 0;
    FormScreen s_;
};

// Quit keys leave without storing again, since after_change has already stored every change.
const ui::Binding<LineScreenRun> line_keys[] = {
    {{' ', ui::CTRL_A}, &LineScreenRun::next_choice},
    {ui::NAV_KEYS, &LineScreenRun::leave_field},
    {ui::QUIT_KEYS, &LineScreenRun::back},
    {{KEY_F(1)}, &LineScreenRun::help},
    {{KEY_F(2)}, &LineScreenRun::choices},
    {{KEY_F(4)}, &LineScreenRun::previous},
    {{KEY_F(5)}, &LineScreenRun::go_on, &LineScreenRun::may_go_on},
    {{KEY_F(6)}, &LineScreenRun::select_ids, &LineScreenRun::manual_ids},
};

bool LineScreenRun::build()
{
    NODE *b = find_board(board_);
    // With no board record, loop returns 1 without opening a window.
    if (!b)
        return false;
    type_ = b->b.brdtype;
    bool ok = custom_ ? s_.open(LINES - 1 - 3, COLS - 2, 2, 1,
                            vexz()                       ? " VEX/Z Line Configuration "
                                : v_ == Variant::Gridlet ? " Gridlet Line Configuration "
                                                         : " K/Z Line Configuration ")
                      : s_.open(LINES - 1 - 5, COLS - 2, 4, 1, " Basic Configuration ");
    if (!ok)
        return false;
    FIELD *first = nullptr;
    if (!custom_) {
        const char *summary = vexz() ? "Cable: 8-Wire-Direct   Speed: 10M   Model: VEX/HUB-16"
            : v_ == Variant::KZ      ? "Cable: 8-Wire-Direct   Speed: 1.2M   Model: K/HUB-16"
                                     : "Cable: 8-Wire-Direct   Speed: 1.2M   Model: Gridlet";
        s_.label(1, 5, summary, white_attr());
        for (int i = 0; i < 2; i++) {
            NODE *l = board_line(b, i);
            int n = l ? count_children(l, CONC_NODE) : 0;
            s_.label(3, i == 0 ? 5 : 32, i == 0 ? "Line 1 Concentrators:" : "Line 2 Concentrators:", label_attr());
            FieldInfo in{K_BASIC_COUNT, conc_count_list(), i};
            // A stored count over 8 is shown as 8, the largest count choice, and the first
            // after_change stores that value.
            FIELD *f = s_.value(3, i == 0 ? 28 : 55, 1, std::to_string(n > 8 ? 8 : n), in);
            if (!first)
                first = f;
        }
    } else {
        for (int i = 0; i < 2; i++) {
            NODE *l = board_line(b, i);
            int n = l ? count_children(l, CONC_NODE) : 0;
            // Line i uses rows 2i and 2i+1: the heading, then count, cable and speed side by side,
            // giving the three fields per line that move relies on.
            int r = 2 * i;
            std::string head = "Line " + std::to_string(i + 1) + " Configuration:";
            s_.label(r, 2, head.c_str(), white_attr());
            s_.label(r + 1, 3, "Total Concentrators:", label_attr());
            FIELD *f = s_.value(r + 1, 24, 1, std::to_string(n > 8 ? 8 : n), {K_COUNT, conc_count_list(), i});
            if (!first)
                first = f;
            std::string cable = line_cable_text(l);
            s_.label(r + 1, 27, "Cable Type:", label_attr());
            s_.value(r + 1, 39, 13, cable, {K_CABLE, cable_list(v_ == Variant::Gridlet), i});
            s_.label(r + 1, 54, "Speed:", label_attr());
            // The speed list starts as the stored cable's list, but list_of recomputes it from the
            // cable field's text.
            s_.value(r + 1, 61, 6, line_speed_text(l, vexz()), {K_SPEED, speed_list(cable, vexz()), i});
        }
    }
    s_.post(first);
    return true;
}

void LineScreenRun::store()
{
    if (!custom_) {
        // The Basic screen passes kzkind true for K/Z and Gridlet alike.
        SaveBasic(board_, !vexz(), count_of(count_field(0)), count_of(count_field(1)));
    } else {
        LineSetting ls[2];
        for (int i = 0; i < 2; i++)
            ls[i] = {s_.text(s_.find(K_CABLE, i)), s_.text(s_.find(K_SPEED, i)), count_of(count_field(i))};
        if (vexz())
            SaveVexCustom(board_, ls);
        else
            SaveKzCustom(board_, ls);
    }
    // With automatic IDs, letters are reassigned on every save, before the diagram is drawn.
    if (run.auto_ids)
        AssignIdsAll();
}

// Storing, IDs and diagram after every change.
void LineScreenRun::after_change()
{
    store();
    // The diagram is drawn from the stored tree, not from the fields, so it shows what was saved.
    draw_line_diagram(s_.win(), find_board(board_));
}

// The concentrator-count rule; false when the value had to be corrected.
bool LineScreenRun::count_check(FIELD *f)
{
    const FieldInfo &in = s_.info(f);
    // Adds the other line's count and, on the VEX/Z custom screen, the board's EBI modules, since
    // those share the limit there.
    int others = count_of(count_field(1 - in.line));
    if (custom_ && vexz())
        others += board_ebi_count(find_board(board_));
    CountCheck c = check_conc_count(count_of(f), others, limit());
    if (c.corrected) {
        notice_page("/etc/nurv/text/info/vexa_conc1");
        // The corrected value replaces the field's text; the caller still stores it afterwards.
        s_.set(f, std::to_string(c.value));
    }
    return !c.corrected;
}

void LineScreenRun::cable_rule(FIELD *f)
{
    FIELD *speed = s_.find(K_SPEED, s_.info(f).line);
    // The new cable's speeds replace the speed field's list, and a speed that cable does not offer
    // falls back to its default.
    List list = speed_list(s_.text(f), vexz());
    s_.set_list(speed, list);
    if (list_index(list, s_.text(speed)) < 0)
        s_.set(speed, default_speed(s_.text(f), vexz()));
}

bool LineScreenRun::field_check(FIELD *f)
{
    int kind = s_.info(f).kind;
    bool ok = true;
    if (kind == K_COUNT || kind == K_BASIC_COUNT)
        ok = count_check(f);
    else if (kind == K_CABLE)
        cable_rule(f);
    // Stores even when a count was corrected, so the tree holds what the fields show.
    after_change();
    return ok;
}

void LineScreenRun::move(int key)
{
    std::vector<FIELD *> order = s_.values(true);
    int n = static_cast<int>(order.size());
    int i = 0;
    while (i < n && order[i] != s_.current())
        i++;
    // With no fields, or a current field not among the value fields, the cursor stays where it is.
    if (n == 0 || i == n)
        return;
    int to = (i + 1) % n;
    if (custom_) {
        if (key == KEY_LEFT)
            to = (i + n - 1) % n;
        else if (key == KEY_UP || key == KEY_DOWN)
            to = (i + 3) % n;  // two lines of three fields
    }
    s_.go(order[to]);
}

List LineScreenRun::list_of(FIELD *f) const
{
    const FieldInfo &in = s_.info(f);
    // A speed field takes its list from the line's current cable text, so the offered speeds
    // follow the cable now shown.
    return in.kind == K_SPEED ? speed_list(s_.text(s_.find(K_CABLE, in.line)), vexz()) : in.list;
}

Outcome LineScreenRun::next_choice(int)
{
    FIELD *f = s_.current();
    int kind = s_.info(f).kind;
    List list = list_of(f);
    if (!list) {
        beep();
        return Outcome::Stay;
    }
    s_.set(f, lines::next_choice(list, s_.text(f)));
    // The result is not needed: a corrected count is already in the field and the cursor does not
    // move.
    if (kind == K_COUNT || kind == K_BASIC_COUNT)
        count_check(f);
    after_change();
    return Outcome::Stay;
}

Outcome LineScreenRun::leave_field(int key)
{
    // A corrected count keeps the cursor on its field so the new value stays in view.
    if (field_check(s_.current()))
        move(key);
    return Outcome::Stay;
}

Outcome LineScreenRun::back(int)
{
    s_.close();
    return Outcome::Back;
}

Outcome LineScreenRun::help(int)
{
    int kind = s_.info(s_.current()).kind;
    help_page(kind == K_SPEED ? "/etc/nurv/text/info/vexa_speedinfo"
            : kind == K_CABLE ? "/etc/nurv/text/info/vexa_cableinfo"
                              : "/etc/nurv/text/info/vexa_conc");
    return Outcome::Stay;
}

Outcome LineScreenRun::choices(int)
{
    FIELD *f = s_.current();
    int kind = s_.info(f).kind;
    List list = list_of(f);
    if (!list) {
        beep();
        return Outcome::Stay;
    }
    int i = choose(f, list);
    // Leaving the popup changes nothing and stores nothing.
    if (i < 0)
        return Outcome::Stay;
    s_.set(f, list[i]);
    if (kind == K_COUNT || kind == K_BASIC_COUNT)
        count_check(f);
    else if (kind == K_CABLE && !vexz())
        cable_rule(f);
    after_change();
    return Outcome::Stay;
}

Outcome LineScreenRun::previous(int)
{
    FIELD *f = s_.current();
    // The Basic screen refuses F4 while a count had to be corrected; the custom screens check only
    // a VEX/Z count and go back either way.
    if (!custom_) {
        if (!field_check(f))
            return Outcome::Stay;
    } else {
        if (vexz() && s_.info(f).kind == K_COUNT)
            count_check(f);
        after_change();
    }
    s_.close();
    return Outcome::Back;
}

Outcome LineScreenRun::go_on(int)
{
    // The Basic screen stays when a value was corrected, while the custom screens go on with the
    // corrected value.
    if (!field_check(s_.current()) && !custom_)
        return Outcome::Stay;
    // The line screen is hidden, not closed, while the next screen runs.
    s_.hide();
    int r = v_ == Variant::Gridlet ? finish_sequence() : ConcScreen(board_);
    // A 0 means the driver was installed, so the screen closes and loop returns 0 to its caller.
    if (r == 0) {
        s_.close();
        return Outcome::Done;
    }
    s_.show();
    // IDs are reassigned only when the next screen returned 1; the concentrator screen's 2 (ESC)
    // skips this.
    if (r == 1 && run.auto_ids)
        AssignIdsAll();
    // The other screen may have changed the tree and the legend, so both are redrawn.
    legend_invalidate();
    draw_line_diagram(s_.win(), find_board(board_));
    return Outcome::Stay;
}

Outcome LineScreenRun::select_ids(int)
{
    ManualId(board_);
    legend_invalidate();
    draw_line_diagram(s_.win(), find_board(board_));
    // touchwin repaints the form over the area the ID screen used.
    touchwin(s_.win());
    return Outcome::Stay;
}

int LineScreenRun::loop()
{
    if (!build())
        return 1;
    // Stores the shown values once before any key, so capped counts reach the tree and the diagram
    // appears at once.
    after_change();
    // Only Done, reached when the driver was installed, returns 0; leaving by F4 or a quit key
    // returns 1.
    return ui::run_screen<LineScreenRun>(*this, line_keys) == Outcome::Done ? 0 : 1;
}
}  // namespace

int BasicConf(int board, Variant v)
{
    LineScreenRun r(board, v, false);
    return r.loop();
}

int VexCustom(int board)
{
    LineScreenRun r(board, Variant::VexZ, true);
    return r.loop();
}

int KzCustom(int board, bool gridlet)
{
    LineScreenRun r(board, gridlet ? Variant::Gridlet : Variant::KZ, true);
    return r.loop();
}

}  // namespace lines
