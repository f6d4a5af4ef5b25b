// Colour attributes and frames shared by all programs.
#pragma once
#include <curses.h>
#include <string>

#include "support/terminal.h"

// Colour options, settled once per run from TERM and TERMOPTS.
struct ColourOptions {
    bool sco_colors = false;
    bool rev_colors = false;
    bool bw = false;
};

// Pure rule: the options that TERMOPTS (or its per-type default) gives a terminal type.
// termopts == nullptr means TERMOPTS is not set.
ColourOptions parse_termopts(const std::string &term, const char *termopts);

// The sco_colors translation (red<->blue, yellow<->cyan).
short sco_colour(short c);

// Table of (fg, bg) pairs in order of first use; entry i is colour pair i + 1.
class PairTable {
public:
    static constexpr int capacity = 32;
    // Index of the pair, adding it when new; -1 when the table is full.
    int lookup(short fg, short bg, bool *added);
    int size() const { return count_; }
    void clear() { count_ = 0; }

private:
    short fg_[capacity] = {};
    short bg_[capacity] = {};
    int count_ = 0;
};

attr_t color_attr(attr_t base, short fg, short bg);
// The look of color_attr(A_STANDOUT | A_REVERSE, fg, bg), as a colour pair
// where the terminal has colours.
attr_t highlight_attr(short fg, short bg);
// After start_color: from now on black backgrounds (and white text on them)
// are the terminal's default colours. False when the terminal cannot.
bool use_terminal_default_colours();
void draw_frame(WINDOW *w);
void fill_window(WINDOW *w, chtype ch);
void clear_interior(WINDOW *w);
int centre_column(WINDOW *w, int n);
int centre_column_width(int width, int n);

// Terminal type as color_attr sees it ("unknown" when TERM is unset).
std::string terminal_type();
// ansi, AT386 and wy60 show code page 437 characters directly.
bool cp437_terminal();
// Writes one code page 437 graphic (176-223) the way the terminal can show it.
void put_cp437(WINDOW *w, int ch, attr_t attr);
// Writes one code page 437 block, half block, small square (254) or shade:
// the Unicode form in a UTF-8 locale, elsewhere the nearest character the
// terminal's line-drawing set has, else a readable ASCII stand-in.
void put_glyph(WINDOW *w, int ch, attr_t attr);
// Outside a UTF-8 locale: the acsc key of the terminal's character put_glyph
// uses, or 0 when the terminal has none of the likely ones (then
// glyph_ascii). `acs` gives the terminal's character for a key, with the
// line-drawing attribute when the terminal has the key; a key that gives the
// code page 437 character itself is taken first.
char glyph_acs_key(int ch, chtype (*acs)(char key));
char glyph_ascii(int ch);

// Forget the settled colour options and pairs (tests only).
void reset_colour_state();
