// Screen-test harness: runs a program on a pseudo-terminal (normally inside
// an emulated root), types keys the way a terminal of the chosen type sends
// them, and reads the screen back through a terminal emulator.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace screentest {

// Keys a terminal sends; the byte sequences come from the terminfo entry of
// the session's TERM.
enum class Key {
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Backspace,
    Enter,
    Escape,
    Tab,
    BackTab,
};

// How the emulated terminal decodes the bytes the program writes.
enum class Charset {
    Utf8,    // UTF-8 (xterm, vt100, linux ...)
    Latin1,  // UTF-8 off: 0xa0..0xff are ISO 8859-1, 0x80..0x9f C1 controls
    Cp437,   // console code page 437: every byte >= 0x80 is its 437 glyph
};

// What the emulator understands. Wy60 translates the Wyse 60 native control
// sequences into ANSI ones before the emulator sees them.
enum class Emulation { Ansi, Wy60 };

enum class Bus { Keep, MicroChannel, At };

struct Options {
    int rows = 24;
    int cols = 80;
    std::string term = "xterm";
    // LANG and LC_ALL of the program; empty leaves both unset.
    std::string lang = "C.UTF-8";
    // More environment variables, e.g. {"TERMOPTS", "bw"}.
    std::vector<std::pair<std::string, std::string>> env;
    // ESCDELAY for curses programs, so a lone Escape is taken at once;
    // 0 leaves it unset (curses then waits a second).
    int escdelay_ms = 25;

    // Emulated root (ignored when direct).
    std::string state_dir;   // required unless direct
    std::string release;     // -r, e.g. "4.2MP"; empty keeps the state's
    Bus bus = Bus::Keep;     // -m / -M
    std::optional<int> uid;  // -u
    std::string image;       // empty: the build's image directory

    // Run the program straight on the host (harness self-tests only).
    bool direct = false;

    // Unset: Cp437 for ansi, AT386 and wy60, Utf8 otherwise.
    std::optional<Charset> charset;
    // Unset: Wy60 for TERM wy60, Ansi otherwise.
    std::optional<Emulation> emulation;
};

inline constexpr int kDefaultColor = -1;  // the terminal's default colour
inline constexpr int kRgbColor = -2;      // set as direct RGB (not curses)

struct Cell {
    std::string text;  // UTF-8, " " for an empty cell
    bool bold = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
    int fg = kDefaultColor;  // palette index (0..7 are the curses colours)
    int bg = kDefaultColor;
    // The background as seen: the emulated terminal's own is black, which
    // programs may send as the default instead of naming it.
    int shown_bg() const { return bg == kDefaultColor ? 0 : bg; }
};

class Session {
public:
    // Starts argv[0] with its arguments; throws std::runtime_error when the
    // process cannot be started (not when the program fails inside).
    Session(Options opts, std::vector<std::string> argv);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // ---- input
    void send(std::string_view bytes);  // raw bytes to the program
    void type(std::string_view text) { send(text); }
    void key(Key k, int times = 1);
    void ctrl(char letter);   // ctrl('F') sends 0x06
    void ctrl_f(char digit);  // Control-F then the digit
    // Sequence a key sends on this TERM; throws if terminfo has none.
    std::string key_sequence(Key k) const;

    // The terminal changes size, as a window being resized: the program
    // gets SIGWINCH from the kernel; the emulator keeps what fits.
    void resize(int rows, int cols);

    // ---- waiting (all pump the program's output into the screen)
    // No output for quiet_ms (or the program ended); false on timeout.
    bool wait_quiet(int quiet_ms = 150, int timeout_ms = 5000);
    // Text appears anywhere on the screen; false on timeout.
    bool wait_text(std::string_view text, int timeout_ms = 5000);
    // Until the text is no longer on the screen.
    bool wait_gone(std::string_view text, int timeout_ms = 5000);
    // The program has exited and its output is read; false on timeout.
    bool wait_exit(int timeout_ms = 5000);

    // ---- screen
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    std::string row(int r) const;          // full width
    std::string row_trimmed(int r) const;  // without trailing blanks
    // Rows top..top+height-1, columns left..left+width-1, joined with '\n'.
    std::string region(int top, int left, int height, int width) const;
    std::string text() const;  // all rows, trimmed, '\n'-joined
    bool contains(std::string_view s) const;
    // First (row, col) where s starts, col counted in cells.
    std::optional<std::pair<int, int>> find(std::string_view s) const;
    Cell cell(int r, int c) const;
    std::pair<int, int> cursor() const;  // (row, col)
    bool cursor_visible() const { return cursor_visible_; }
    int bell_count() const { return bells_; }

    // ---- raw output (exactly the bytes the program wrote)
    const std::string &bytes() const { return raw_; }
    void mark() { mark_ = raw_.size(); }
    std::string bytes_since_mark() const { return raw_.substr(mark_); }

    // ---- process
    pid_t pid() const { return pid_; }
    bool exited() const { return reaped_; }
    // Exit code, 128 + signal when killed, -1 while running.
    int exit_status() const;
    int wait_status() const { return status_; }  // raw waitpid status
    // Everything the program (and the launcher) wrote on standard error.
    const std::string &stderr_text() const { return err_; }
    // Ends the program: SIGHUP, SIGTERM, then SIGKILL to its process group.
    void kill();

    const Options &options() const { return opts_; }

private:
    friend struct SessionAccess;
    bool pump(int wait_ms);  // true if output arrived
    void feed(const char *p, size_t n);
    void reap(bool block);

    Options opts_;
    int rows_ = 0, cols_ = 0;
    pid_t pid_ = -1;
    int master_ = -1;
    int errfd_ = -1;
    bool master_open_ = false;
    bool reaped_ = false;
    int status_ = 0;
    std::string raw_;
    size_t mark_ = 0;
    std::string err_;
    int bells_ = 0;
    bool cursor_visible_ = true;
    Charset charset_ = Charset::Utf8;
    Emulation emulation_ = Emulation::Ansi;
    std::string pending_;  // unfinished Wyse sequence
    std::string vt_tail_;  // an unfinished control sequence, held for write_vt
    void write_vt(std::string bytes);
    bool graphics_ = false;
    VTerm *vt_ = nullptr;
    VTermScreen *screen_ = nullptr;
};

// ---- emulated root and state directories

std::string svr4root_path();                                      // platform/svr4root
std::string image_dir();                                          // the build's image
std::string sample(const std::string &name);                      // a sample configuration of data/samples
bool has_line(const std::string &text, const std::string &line);  // a whole line of text equals line
std::string state_base_dir();                                     // where per-test state directories go
bool is_root();

// STATE_BASE/name, removed first if it exists, then created empty.
std::string fresh_state(const std::string &name);
// A file the runs wrote: STATE/upper/<path>; path is absolute in the root.
std::optional<std::string> read_upper(const std::string &state, const std::string &path);
bool upper_exists(const std::string &state, const std::string &path);
// Puts a file into the root before a run (parent directories created).
void write_upper(const std::string &state, const std::string &path, const std::string &content);
// A file in the root's private /tmp: STATE/tmp/<name>.
std::optional<std::string> read_state_tmp(const std::string &state, const std::string &name);
// Lines of "platform/changes STATE IMAGE": "A /path", "M /path", "D /path".
std::vector<std::string> changes(const std::string &state);

// Runs a command inside the root without a terminal; returns its exit code
// and, when out is given, its standard output and error.
int run_in_root(const std::string &state, const std::vector<std::string> &argv, std::string *out = nullptr);

// The character major the root's mdevice gives DRIVER ("" when none).
std::string mdevice_major(const std::string &state, const char *driver);

// TEXT with every private build directory of a run ("/tmp/nurv" and six
// letters or digits) written as "<build>", for comparing logs that name it.
std::string mask_build_dir(const std::string &text);
// The build directories a run left in the root's /tmp (none when it ended).
std::vector<std::string> build_dirs_left(const std::string &state);

// Directory of the harness's own terminfo entries (AT386).
std::string terminfo_dir();

}  // namespace screentest
