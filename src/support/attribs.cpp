// Colour attributes, code page 437 graphics and frames.
#include "support/attribs.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace {
ColourOptions options;
bool options_settled = false;
PairTable pairs;
bool default_colours = false;

const short sco_table[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void apply_word(ColourOptions &o, const std::string &w)
{
    if (w == "sco_colors" || w == "!att_colors")
        o.sco_colors = true;
    else if (w == "!sco_colors" || w == "att_colors")
        o.sco_colors = false;
    else if (w == "rev_colors")
        o.rev_colors = true;
    else if (w == "!rev_colors")
        o.rev_colors = false;
    else if (w == "bw")
        o.bw = true;
    else if (w == "!bw")
        o.bw = false;
}

bool utf8_locale()
{
    const char *cs = setlocale(LC_CTYPE, nullptr);
    if (!cs)
        return false;
    std::string s(cs);
    for (auto &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s.find("UTF-8") != std::string::npos || s.find("UTF8") != std::string::npos;
}
}  // namespace

short sco_colour(short c) { return (c >= 0 && c < 8) ? sco_table[c] : c; }

ColourOptions parse_termopts(const std::string &term, const char *termopts)
{
    std::string text;
    if (termopts)
        text = termopts;
    else if (term == "ansi")
        text = "sco_colors,rev_colors";
    else if (term == "AT386")
        text = "!sco_colors,rev_colors";

    // Pick the section for this terminal type: "type:opts;type:opts".
    std::string chosen;
    size_t p = 0;
    for (;;) {
        size_t colon = text.find(':', p);
        if (colon == std::string::npos) {
            chosen = text.substr(p);
            break;
        }
        if (text.compare(p, colon - p, term) == 0 && colon - p == term.size()) {
            size_t semi = text.find(';', colon + 1);
            chosen = text.substr(colon + 1, semi == std::string::npos ? std::string::npos : semi - colon - 1);
            break;
        }
        size_t semi = text.find(';', colon + 1);
        p = (semi == std::string::npos) ? colon + 1 : semi + 1;
    }

    ColourOptions o;
    std::string word;
    for (char c : chosen) {
        if (c == ',' || c == ':' || c == ';') {
            apply_word(o, word);
            word.clear();
        } else {
            word += c;
        }
    }
    apply_word(o, word);
    return o;
}

int PairTable::lookup(short fg, short bg, bool *added)
{
    *added = false;
    for (int i = 0; i < count_; i++)
        if (fg_[i] == fg && bg_[i] == bg)
            return i;
    if (count_ == capacity)
        return -1;
    fg_[count_] = fg;
    bg_[count_] = bg;
    *added = true;
    return count_++;
}

std::string terminal_type()
{
    const char *t = getenv("TERM");
    return t ? t : "unknown";
}

bool cp437_terminal()
{
    std::string t = terminal_type();
    return t == "ansi" || t == "AT386" || t == "wy60";
}

bool use_terminal_default_colours()
{
    default_colours = has_colors() && use_default_colors() == OK;
    return default_colours;
}

void reset_colour_state()
{
    default_colours = false;
    options_settled = false;
    options = ColourOptions{};
    pairs.clear();
}

attr_t color_attr(attr_t base, short fg, short bg)
{
    std::string term = terminal_type();
    if (!options_settled) {
        options = parse_termopts(term, getenv("TERMOPTS"));
        options_settled = true;
    }
    if (term == "ansi" || term == "AT386")
        base &= ~A_ALTCHARSET;
    if (options.bw || !has_colors())
        return base;
    if (options.sco_colors) {
        fg = sco_colour(fg);
        bg = sco_colour(bg);
    }
    if ((base & (A_STANDOUT | A_REVERSE)) && options.rev_colors) {
        short t = fg;
        fg = bg;
        bg = t;
    }
    bool added = false;
    int idx = pairs.lookup(fg, bg, &added);
    if (idx < 0) {
        fprintf(stderr, "Couldn't allocate color pair\n");
        return base;  // no pair left: the attribute alone
    }
    // Black is the screen's own background: given as the terminal's
    // default, a reset needs no background sent. White text stays white, so
    // that curses writes a window's blanks instead of leaving the line-drawing
    // set on around a cursor move (which it turns off and on again).
    if (added)
        init_pair(static_cast<short>(idx + 1), fg, default_colours && bg == COLOR_BLACK ? -1 : bg);
    return base | COLOR_PAIR(idx + 1);
}

attr_t highlight_attr(short fg, short bg)
{
    attr_t a = color_attr(A_STANDOUT | A_REVERSE, fg, bg);
    // Where the terminal swaps the two colours itself, the same look as a
    // pair of its own costs a few bytes to turn on and off instead of a
    // full attribute reset each way. Monochrome and rev_colors terminals
    // keep reverse video.
    if (options.bw || options.rev_colors || !has_colors())
        return a;
    return color_attr(A_NORMAL, bg, fg);
}

namespace {
// Unicode forms of the code page 437 graphics the screens use.
wchar_t cp437_unicode(int ch)
{
    switch (ch) {
    case 176:
        return L'\u2591';
    case 177:
        return L'\u2592';
    case 178:
        return L'\u2593';
    case 179:
        return L'\u2502';
    case 180:
        return L'\u2524';
    case 186:
        return L'\u2551';
    case 187:
        return L'\u2557';
    case 188:
        return L'\u255D';
    case 191:
        return L'\u2510';
    case 192:
        return L'\u2514';
    case 193:
        return L'\u2534';
    case 194:
        return L'\u252C';
    case 195:
        return L'\u251C';
    case 196:
        return L'\u2500';
    case 197:
        return L'\u253C';
    case 200:
        return L'\u255A';
    case 201:
        return L'\u2554';
    case 205:
        return L'\u2550';
    case 217:
        return L'\u2518';
    case 218:
        return L'\u250C';
    case 219:
        return L'\u2588';
    case 220:
        return L'\u2584';
    case 223:
        return L'\u2580';
    case 254:
        return L'\u25A0';
    default:
        return L'?';
    }
}

// The nearest line-drawing character for terminals without code page 437.
chtype cp437_acs(int ch)
{
    switch (ch) {
    case 176:
    case 177:
    case 178:
        return ACS_CKBOARD;
    case 179:
    case 186:
        return ACS_VLINE;
    case 196:
    case 205:
        return ACS_HLINE;
    case 180:
        return ACS_RTEE;
    case 195:
        return ACS_LTEE;
    case 193:
        return ACS_BTEE;
    case 194:
        return ACS_TTEE;
    case 197:
        return ACS_PLUS;
    case 187:
    case 191:
        return ACS_URCORNER;
    case 188:
    case 217:
        return ACS_LRCORNER;
    case 200:
    case 192:
        return ACS_LLCORNER;
    case 201:
    case 218:
        return ACS_ULCORNER;
    case 219:
    case 220:
    case 223:
        return ACS_BLOCK;
    default:
        return '?';
    }
}
}  // namespace

void put_cp437(WINDOW *w, int ch, attr_t attr)
{
    if (!cp437_terminal()) {
        waddch(w, cp437_acs(ch) | (attr & ~A_ALTCHARSET));
        return;
    }
    if (utf8_locale()) {
        wchar_t wc[2] = {cp437_unicode(ch), 0};
        cchar_t cc;
        setcchar(&cc, wc, attr & ~(A_ALTCHARSET | A_COLOR), static_cast<short>(PAIR_NUMBER(attr)), nullptr);
        wadd_wch(w, &cc);
        return;
    }
    // Outside a UTF-8 locale curses will not pass the byte through; the
    // terminal description's line-drawing set is the nearest it can show.
    waddch(w, cp437_acs(ch) | (attr & ~A_ALTCHARSET));
}

namespace {
// Candidates in order of likeness, by their acsc keys.
const char *glyph_keys(int ch)
{
    switch (ch) {
    case 176:
        return "ha";  // board of squares, checker board
    case 219:
        return "0";  // solid block
    case 220:
        return "s0";  // scan line 9, block
    case 223:
        return "o0";  // scan line 1, block
    case 254:
        return "`~0";  // diamond, bullet, block
    default:
        return "";
    }
}
}  // namespace

char glyph_acs_key(int ch, chtype (*acs)(char key))
{
    for (char k = 1; k < 127; k++) {
        chtype c = acs(k);
        if ((c & A_ALTCHARSET) && static_cast<int>(c & A_CHARTEXT) == ch)
            return k;
    }
    for (const char *k = glyph_keys(ch); *k; k++)
        if (acs(*k) & A_ALTCHARSET)
            return *k;
    return 0;
}

char glyph_ascii(int ch)
{
    switch (ch) {
    case 176:
        return ':';
    case 220:
        return '_';
    case 223:
        return '~';
    default:
        return '#';
    }
}

void put_glyph(WINDOW *w, int ch, attr_t attr)
{
    if (utf8_locale()) {
        wchar_t wc[2] = {cp437_unicode(ch), 0};
        cchar_t cc;
        setcchar(&cc, wc, attr & ~(A_ALTCHARSET | A_COLOR), static_cast<short>(PAIR_NUMBER(attr)), nullptr);
        wadd_wch(w, &cc);
        return;
    }
    // What the terminal's acsc maps each key to; curses' own map keeps only
    // the keys.
    auto acs = [](char k) -> chtype {
        const char *m = tigetstr("acsc");
        if (m && m != reinterpret_cast<char *>(-1))
            for (; m[0] && m[1]; m += 2)
                if (m[0] == k)
                    return static_cast<unsigned char>(m[1]) | A_ALTCHARSET;
        return static_cast<unsigned char>(k);
    };
    char k = glyph_acs_key(ch, acs);
    chtype c = k ? NCURSES_ACS(k) : static_cast<chtype>(glyph_ascii(ch));
    waddch(w, c | (attr & ~A_ALTCHARSET));
}

void draw_frame(WINDOW *w)
{
    if (!getenv("TERM"))
        fatal_exit("The environment variable TERM is not set.");
    std::string term = terminal_type();
    attr_t a = color_attr(term.rfind("xterm", 0) == 0 ? A_ALTCHARSET : A_NORMAL, COLOR_CYAN, COLOR_BLACK);
    wattrset(w, a);
    int h = getmaxy(w), wd = getmaxx(w);
    bool cp = cp437_terminal();
    auto put = [&](int y, int x, int cpch, chtype acs) {
        if (wmove(w, y, x) == ERR)
            return;
        if (cp)
            put_cp437(w, cpch, a);
        else
            waddch(w, acs);
    };
    for (int x = 1; x <= wd - 2; x++) {
        put(0, x, 205, ACS_HLINE);
        put(h - 1, x, 205, ACS_HLINE);
    }
    for (int y = 1; y <= h - 2; y++) {
        put(y, 0, 186, ACS_VLINE);
        put(y, wd - 1, 186, ACS_VLINE);
    }
    put(0, 0, 201, ACS_ULCORNER);
    put(0, wd - 1, 187, ACS_URCORNER);
    put(h - 1, 0, 200, ACS_LLCORNER);
    put(h - 1, wd - 1, 188, ACS_LRCORNER);
    wattroff(w, color_attr(A_ALTCHARSET, COLOR_CYAN, COLOR_BLACK));
}

void fill_window(WINDOW *w, chtype ch)
{
    int h = getmaxy(w), wd = getmaxx(w);
    int c = static_cast<int>(ch & A_CHARTEXT);
    attr_t a = ch & ~A_CHARTEXT;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < wd; x++) {
            if (wmove(w, y, x) == ERR)
                continue;
            if (c >= 128)
                put_cp437(w, c, a);
            else
                waddch(w, ch);
        }
}

void clear_interior(WINDOW *w)
{
    int h = getmaxy(w), wd = getmaxx(w);
    for (int y = 1; y <= h - 2; y++)
        for (int x = 1; x <= wd - 2; x++)
            mvwaddch(w, y, x, ' ');
}

int centre_column_width(int width, int n)
{
    int c = width / 2 - (n + 1) / 2;
    return c < 0 ? 0 : c;
}

int centre_column(WINDOW *w, int n) { return centre_column_width(getmaxx(w), n); }

#if defined(__SANITIZE_ADDRESS__)
#define NURV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NURV_ASAN 1
#endif
#endif
#ifdef NURV_ASAN
// Sanitizer builds: the programs keep their configuration tree and windows
// until exit by design, so leak reports at exit are noise.
extern "C" const char *__asan_default_options() { return "detect_leaks=0"; }
#endif
