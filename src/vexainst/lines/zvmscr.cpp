// The module screen of Zvm boards and its host-adapter diagram.
#include "support/common.h"
#include "vexainst/lines/kit.h"
#include "vexainst/runstate.h"

namespace lines {
namespace {
enum { K_MODULE = 11 };

class ZvmRun {
public:
    ZvmRun(int board, int count) : board_(board), count_(count) {}
    int loop();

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
    void redraw()
    {
        show_legend(line_legend(board_));
        draw_zvm_diagram(s_.win, find_board(board_));
    }
    int board_, count_;
    bool changed_ = false;  // the current field took another choice
    FormScreen s_;
};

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
        FIELD *f = s_.value(n, 40, 10, module_text(board_module(b, n - 1), "PORTS/16vm"),
                            {K_MODULE, zvm_module_list(), 0, n - 1});
        if (!first)
            first = f;
    }
    s_.post(first);
    store();
    redraw();
    for (;;) {
        pos_form_cursor(s_.form);
        refresh_screen();
        int key = read_key(s_.win);
        FIELD *f = s_.current();
        switch (key) {
        case ' ':
        case 1:
            changed_ = true;
            s_.set(f, next_choice(zvm_module_list(), s_.text(f)));
            break;
        case '\t':
        case '\r':
        case '\n':
        case KEY_ENTER:
        case KEY_UP:
        case KEY_DOWN:
        case KEY_LEFT:
        case KEY_RIGHT:
            changed_ = false;
            store();
            redraw();
            form_driver(s_.form, key == KEY_UP || key == KEY_LEFT ? REQ_PREV_FIELD : REQ_NEXT_FIELD);
            break;
        case 27:
        case 'q':
        case 'Q':
            s_.close();
            return 1;
        case KEY_F(1):
            help("/etc/nurv/text/info/vexa_mod", line_legend(board_));
            break;
        case KEY_F(2): {
            int i = choose(f, zvm_module_list());
            if (i < 0)
                break;
            s_.set(f, zvm_module_list()[i]);
            store();
            redraw();
            changed_ = true;
            break;
        }
        case KEY_F(4):
            store();
            s_.close();
            return 1;
        case KEY_F(5):
            if (!others_configured(board_)) {
                beep();
                break;
            }
            store();
            hide_panel(s_.panel);
            if (finish_sequence() == 0) {
                s_.close();
                return 0;
            }
            show_panel(s_.panel);
            legend_invalidate();
            redraw();
            break;
        case KEY_F(6):
            if (run.auto_ids) {
                beep();
                break;
            }
            ZvmManualId(board_);
            legend_invalidate();
            redraw();
            touchwin(s_.win);
            break;
        default:
            beep();
            break;
        }
    }
}
} // namespace

int ZvmConf(int board, int modules)
{
    ZvmRun r(board, modules);
    return r.loop();
}

} // namespace lines
