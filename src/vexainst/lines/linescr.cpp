// The Basic screen and the custom line screens of K/Z, VEX/Z and Gridlet
// boards: concentrators per line, cable and speed, and the line diagram.
#include <cstdlib>

#include "support/common.h"
#include "vexainst/lines/kit.h"
#include "vexainst/runstate.h"

namespace lines {
namespace {
enum { K_BASIC_COUNT = 12, K_COUNT = 14, K_CABLE = 15, K_SPEED = 16 };

class LineScreenRun {
public:
    LineScreenRun(int board, Variant v, bool custom) : board_(board), v_(v), custom_(custom) {}
    int loop();

private:
    bool build();
    void store();
    void after_change();
    bool count_check(FIELD *f);
    void cable_rule(FIELD *f);
    bool field_check(FIELD *f);
    void move(int key);
    int cont();
    Legend legend() const { return line_legend(board_); }
    int limit() const { return conc_limit(custom_ ? LineScreen::Custom : LineScreen::Basic, type_); }
    int count_of(FIELD *f) const { return f ? atoi(s_.text(f).c_str()) : 0; }
    FIELD *count_field(int line) const { return s_.find(custom_ ? K_COUNT : K_BASIC_COUNT, line); }
    bool vexz() const { return v_ == Variant::VexZ; }

    int board_;
    Variant v_;
    bool custom_;
    int type_ = 0;
    FormScreen s_;
};

bool LineScreenRun::build()
{
    NODE *b = find_board(board_);
    if (!b)
        return false;
    type_ = b->b.brdtype;
    bool ok = custom_ ? s_.open(LINES - 1 - 3, COLS - 2, 2, 1,
                                vexz() ? " VEX/Z Line Configuration "
                                       : v_ == Variant::Gridlet ? " Gridlet Line Configuration " : " K/Z Line Configuration ")
                      : s_.open(LINES - 1 - 5, COLS - 2, 4, 1, " Basic Configuration ");
    if (!ok)
        return false;
    FIELD *first = nullptr;
    if (!custom_) {
        const char *summary = vexz() ? "Cable: 8-Wire-Direct   Speed: 10M   Model: VEX/HUB-16"
                              : v_ == Variant::KZ ? "Cable: 8-Wire-Direct   Speed: 1.2M   Model: K/HUB-16"
                                                  : "Cable: 8-Wire-Direct   Speed: 1.2M   Model: Gridlet";
        s_.label(1, 5, summary, white_attr());
        for (int i = 0; i < 2; i++) {
            NODE *l = board_line(b, i);
            int n = l ? count_children(l, CONC_NODE) : 0;
            s_.label(3, i == 0 ? 5 : 32, i == 0 ? "Line 1 Concentrators:" : "Line 2 Concentrators:", label_attr());
            FieldInfo in{K_BASIC_COUNT, conc_count_list(), i};
            FIELD *f = s_.value(3, i == 0 ? 28 : 55, 1, std::to_string(n > 8 ? 8 : n), in);
            if (!first)
                first = f;
        }
    } else {
        for (int i = 0; i < 2; i++) {
            NODE *l = board_line(b, i);
            int n = l ? count_children(l, CONC_NODE) : 0;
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
            s_.value(r + 1, 61, 6, line_speed_text(l, vexz()), {K_SPEED, speed_list(cable, vexz()), i});
        }
    }
    s_.post(first);
    return true;
}

void LineScreenRun::store()
{
    if (!custom_) {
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
    if (run.auto_ids)
        AssignIdsAll();
}

// Storing, IDs, legend and diagram after every change.
void LineScreenRun::after_change()
{
    store();
    show_legend(legend());
    draw_line_diagram(s_.win, find_board(board_));
}

// The concentrator-count rule; false when the value had to be corrected.
bool LineScreenRun::count_check(FIELD *f)
{
    const FieldInfo &in = s_.info(f);
    int others = count_of(count_field(1 - in.line));
    if (custom_ && vexz())
        others += board_ebi_count(find_board(board_));
    CountCheck c = check_conc_count(count_of(f), others, limit());
    if (c.corrected) {
        notice_page("/etc/nurv/text/info/vexa_conc1");
        s_.set(f, std::to_string(c.value));
    }
    return !c.corrected;
}

void LineScreenRun::cable_rule(FIELD *f)
{
    FIELD *speed = s_.find(K_SPEED, s_.info(f).line);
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

int LineScreenRun::cont()
{
    FIELD *f = s_.current();
    // A Gridlet line screen leads straight to the installation, Basic or
    // custom alike, so neither may go on while another board is unconfigured.
    if (v_ == Variant::Gridlet && !others_configured(board_)) {
        beep();
        return -1;
    }
    if (!field_check(f) && !custom_)
        return -1;
    hide_panel(s_.panel);
    for (;;) {
        int r = v_ == Variant::Gridlet ? finish_sequence() : ConcScreen(board_);
        if (r == 0)
            return 0;
        show_panel(s_.panel);
        if (r == 1 && run.auto_ids)
            AssignIdsAll();
        legend_invalidate();
        show_legend(legend());
        draw_line_diagram(s_.win, find_board(board_));
        return -1;
    }
}

int LineScreenRun::loop()
{
    if (!build())
        return 1;
    after_change();
    for (;;) {
        pos_form_cursor(s_.form);
        refresh_screen();
        int key = read_key(s_.win);
        FIELD *f = s_.current();
        const FieldInfo in = s_.info(f);
        switch (key) {
        case ' ':
        case 1: {  // Control-A
            List list = in.kind == K_SPEED ? speed_list(s_.text(s_.find(K_CABLE, in.line)), vexz()) : in.list;
            if (!list) {
                beep();
                break;
            }
            s_.set(f, next_choice(list, s_.text(f)));
            if (in.kind == K_COUNT || in.kind == K_BASIC_COUNT)
                count_check(f);
            after_change();
            break;
        }
        case '\t':
        case '\r':
        case '\n':
        case KEY_ENTER:
        case KEY_UP:
        case KEY_DOWN:
        case KEY_LEFT:
        case KEY_RIGHT:
            if (field_check(f))
                move(key);
            break;
        case 27:
        case 'q':
        case 'Q':
            s_.close();
            return 1;
        case KEY_F(1): {
            const char *file = "/etc/nurv/text/info/vexa_conc";
            if (in.kind == K_SPEED)
                file = "/etc/nurv/text/info/vexa_speedinfo";
            else if (in.kind == K_CABLE)
                file = "/etc/nurv/text/info/vexa_cableinfo";
            help(file, legend());
            break;
        }
        case KEY_F(2): {
            List list = in.kind == K_SPEED ? speed_list(s_.text(s_.find(K_CABLE, in.line)), vexz()) : in.list;
            if (!list) {
                beep();
                break;
            }
            int i = choose(f, list);
            if (i < 0)
                break;
            s_.set(f, list[i]);
            if (in.kind == K_COUNT || in.kind == K_BASIC_COUNT)
                count_check(f);
            else if (in.kind == K_CABLE && !vexz())
                cable_rule(f);
            after_change();
            break;
        }
        case KEY_F(4):
            if (!custom_) {
                if (!field_check(f))
                    break;
            } else {
                if (vexz() && in.kind == K_COUNT)
                    count_check(f);
                after_change();
            }
            s_.close();
            return 1;
        case KEY_F(5):
            if (cont() == 0) {
                s_.close();
                return 0;
            }
            break;
        case KEY_F(6):
            if (run.auto_ids) {
                beep();
                break;
            }
            ManualId(board_);
            legend_invalidate();
            show_legend(legend());
            draw_line_diagram(s_.win, find_board(board_));
            touchwin(s_.win);
            break;
        default:
            beep();
            break;
        }
    }
}
} // namespace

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

} // namespace lines
