// Renders a prefix of what a program wrote, to look at a screen that the
// program has already painted over.
#pragma once
#include <vterm.h>

#include <string>

// fg and bg stay -1 for the default colour or any colour that is not indexed.
struct ReplayCell {
    std::string text;
    bool bold = false, blink = false, reverse = false;
    int fg = -1, bg = -1;
};

class Replay {
public:
    // The alternate screen is enabled so output from programs that switch to it is still rendered.
    // All bytes are fed once, so the captured screen is fixed from construction on.
    Replay(const std::string &bytes, int rows = 24, int cols = 80) : cols_(cols)
    {
        vt_ = vterm_new(rows, cols);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
        vterm_input_write(vt_, bytes.data(), bytes.size());
    }
    // Copies are deleted because the destructor frees vt_; two copies would free it twice.
    ~Replay() { vterm_free(vt_); }
    Replay(const Replay &) = delete;
    Replay &operator=(const Replay &) = delete;

    ReplayCell cell(int r, int c) const
    {
        VTermScreenCell vc;
        vterm_screen_get_cell(screen_, VTermPos{r, c}, &vc);
        ReplayCell out;
        // A cell's characters end at the first zero. A blank cell becomes " ", so text() and row()
        // give one character per column.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && vc.chars[i]; i++)
            append_utf8(out.text, vc.chars[i]);
        if (out.text.empty())
            out.text = " ";
        out.bold = vc.attrs.bold;
        out.blink = vc.attrs.blink;
        out.reverse = vc.attrs.reverse;
        out.fg = VTERM_COLOR_IS_INDEXED(&vc.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&vc.fg) ? vc.fg.indexed.idx : -1;
        out.bg = VTERM_COLOR_IS_INDEXED(&vc.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&vc.bg) ? vc.bg.indexed.idx : -1;
        return out;
    }
    std::string text(int r, int c, int n) const
    {
        std::string s;
        // Reads stop at the last column, so n may run past the edge.
        for (int i = c; i < c + n && i < cols_; i++)
            s += cell(r, i).text;
        return s;
    }
    std::string row(int r) const
    {
        std::string s;
        for (int c = 0; c < cols_; c++)
            s += cell(r, c).text;
        return s;
    }

private:
    // Encodes in one to three bytes. For example, 0x2502 becomes 0xe2, 0x94, 0x82: 0xe0|2,
    // 0x80|0x14, 0x80|0x02.
    static void append_utf8(std::string &s, uint32_t cp)
    {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xc0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            s += static_cast<char>(0xe0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            s += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }
    int cols_;
    VTerm *vt_;
    VTermScreen *screen_;
};
