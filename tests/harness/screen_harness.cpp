/*
 * Runs a program on a pseudo-terminal, either straight on the host or through the emulated-root
 * launcher, and keeps a libvterm screen of what it drew so tests can read cells, rows, the cursor
 * and attributes back. The constructor forks the program with a built environment. pump() then
 * reads the pty master and a separate stderr pipe, keeps the raw bytes, and passes them through
 * feed(), which turns code page 437, Latin-1 or Wyse 60 native output into the UTF-8 ANSI stream
 * that write_vt() hands to libvterm. Key sequences come from terminfo once per terminal type and
 * go out through send(), which keeps pumping while it writes. The wait_* calls loop on pump()
 * against deadlines; kill() and reap() end the process group, and the helpers at the end build,
 * read and compare the emulated root's state directory.
 */
#include "screen_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

#ifndef HARNESS_SVR4ROOT
#error "HARNESS_SVR4ROOT must be defined by the build"
#endif

namespace fs = std::filesystem;

namespace screentest {

namespace detail {
// key_table uses only the capabilities found in the returned map; a name missing from it means the
// terminal has no such key.
std::map<std::string, std::string> terminfo_strings(const std::string &term, const std::vector<std::string> &caps);
}

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, clamped at 0, which every wait loop reads as expired.
long ms_left(Clock::time_point until)
{
    auto d = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return d < 0 ? 0 : d;
}

// Encodes one code point as 1 to 4 UTF-8 bytes; e.g. 0x2500 gives E2 94 80.
void put_utf8(std::string &out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

// Glyphs of code page 437, bytes 0x80 to 0xff.
const uint16_t cp437_high[128] = {
    0x00c7,
    0x00fc,
    0x00e9,
    0x00e2,
    0x00e4,
    0x00e0,
    0x00e5,
    0x00e7,
    0x00ea,
    0x00eb,
    0x00e8,
    0x00ef,
    0x00ee,
    0x00ec,
    0x00c4,
    0x00c5,
    0x00c9,
    0x00e6,
    0x00c6,
    0x00f4,
    0x00f6,
    0x00f2,
    0x00fb,
    0x00f9,
    0x00ff,
    0x00d6,
    0x00dc,
    0x00a2,
    0x00a3,
    0x00a5,
    0x20a7,
    0x0192,
    0x00e1,
    0x00ed,
    0x00f3,
    0x00fa,
    0x00f1,
    0x00d1,
    0x00aa,
    0x00ba,
    0x00bf,
    0x2310,
    0x00ac,
    0x00bd,
    0x00bc,
    0x00a1,
    0x00ab,
    0x00bb,
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255d,
    0x255c,
    0x255b,
    0x2510,
    0x2514,
    0x2534,
    0x252c,
    0x251c,
    0x2500,
    0x253c,
    0x255e,
    0x255f,
    0x255a,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256c,
    0x2567,
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256b,
    0x256a,
    0x2518,
    0x250c,
    0x2588,
    0x2584,
    0x258c,
    0x2590,
    0x2580,
    0x03b1,
    0x00df,
    0x0393,
    0x03c0,
    0x03a3,
    0x03c3,
    0x00b5,
    0x03c4,
    0x03a6,
    0x0398,
    0x03a9,
    0x03b4,
    0x221e,
    0x03c6,
    0x03b5,
    0x2229,
    0x2261,
    0x00b1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00f7,
    0x2248,
    0x00b0,
    0x2219,
    0x00b7,
    0x221a,
    0x207f,
    0x00b2,
    0x25a0,
    0x00a0,
};

// Wyse 60 graphics characters (after ESC c E) as the line-drawing glyphs
// its terminfo acsc maps them to.
uint32_t wy60_graphic(unsigned char c)
{
    // Characters that are not listed pass through unchanged as their own code point.
    switch (c) {
    case 'D':
        return 0x2500;  // horizontal
    case '3':
        return 0x2502;  // vertical
    case 'Z':
        return 0x250c;
    case '?':
        return 0x2510;
    case '@':
        return 0x2514;
    case 'Y':
        return 0x2518;
    case 'E':
        return 0x253c;
    case 'C':
        return 0x251c;
    case '4':
        return 0x2524;
    case 'A':
        return 0x2534;
    case 'B':
        return 0x252c;
    case '2':
        return 0x2592;
    case '1':
        return 0x2591;
    case '[':
        return 0x2588;
    case 'x':
        return 0x00b0;
    case 'q':
        return 0x00b1;
    case '/':
        return 0x2192;
    case '.':
        return 0x2190;
    case 's':
        return 0x2264;
    case 'r':
        return 0x2265;
    case 'c':
        return 0x03c0;
    case '~':
        return 0x00b7;
    default:
        return c;
    }
}

// Guards the one change to the process's TERMINFO_DIRS.
std::once_flag terminfo_once;

// Prefixes the harness's terminfo directory once per process. The trailing ':' leaves an empty
// entry, which ncurses reads as its default location, so system entries are still found.
void use_own_terminfo()
{
    // Our AT386 entry first, then the system's.
    std::call_once(terminfo_once, [] {
        std::string dirs = terminfo_dir() + ":";
        if (const char *old = getenv("TERMINFO_DIRS"))
            dirs += old;
        setenv("TERMINFO_DIRS", dirs.c_str(), 1);
    });
}

// Key sequences of a terminal type, looked up once per type.
const std::map<Key, std::string> &key_table(const std::string &term)
{
    // The mutex serialises the cache; returned references stay valid because std::map never moves
    // its nodes.
    static std::mutex mu;
    static std::map<std::string, std::map<Key, std::string>> cache;
    std::lock_guard<std::mutex> lock(mu);
    auto it = cache.find(term);
    if (it != cache.end())
        return it->second;
    // Must run before the lookup so the harness's own entries are searched first.
    use_own_terminfo();

    // Terminfo string capability names for each key.
    static const std::pair<Key, const char *> caps[] = {
        {Key::F1, "kf1"},
        {Key::F2, "kf2"},
        {Key::F3, "kf3"},
        {Key::F4, "kf4"},
        {Key::F5, "kf5"},
        {Key::F6, "kf6"},
        {Key::F7, "kf7"},
        {Key::F8, "kf8"},
        {Key::F9, "kf9"},
        {Key::F10, "kf10"},
        {Key::Up, "kcuu1"},
        {Key::Down, "kcud1"},
        {Key::Left, "kcub1"},
        {Key::Right, "kcuf1"},
        {Key::Home, "khome"},
        {Key::End, "kend"},
        {Key::PageUp, "kpp"},
        {Key::PageDown, "knp"},
        {Key::Insert, "kich1"},
        {Key::Delete, "kdch1"},
        {Key::Backspace, "kbs"},
        {Key::BackTab, "kcbt"},
    };
    std::vector<std::string> names;
    for (auto &kc : caps)
        names.push_back(kc.second);
    auto found = detail::terminfo_strings(term, names);
    std::map<Key, std::string> table;
    for (auto &[k, cap] : caps) {
        auto f = found.find(cap);
        // A capability the terminal lacks leaves its key out of the table, so key_sequence throws
        // for it.
        if (f != found.end())
            table[k] = f->second;
    }
    // Fixed bytes for every terminal type, set even when terminfo has none of the capabilities.
    table[Key::Enter] = "\r";
    table[Key::Escape] = "\x1b";
    table[Key::Tab] = "\t";
    return cache.emplace(term, std::move(table)).first->second;
}

// Default colours come back as kDefaultColor, kept apart from indexed colours 0 to 255; any other
// colour is reported as kRgbColor.
int color_index(const VTermColor &c, bool fg)
{
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c))
        return kDefaultColor;
    if (VTERM_COLOR_IS_INDEXED(&c))
        return c.indexed.idx;
    return kRgbColor;
}

}  // namespace

// Static callbacks libvterm calls with the Session as the user pointer; they update its bell count
// and cursor state and write its replies.
struct SessionAccess {
    static int bell(void *user)
    {
        static_cast<Session *>(user)->bells_++;
        // Returning 1 tells libvterm the event was handled.
        return 1;
    }
    static int settermprop(VTermProp prop, VTermValue *val, void *user)
    {
        if (prop == VTERM_PROP_CURSORVISIBLE)
            static_cast<Session *>(user)->cursor_visible_ = val->boolean;
        return 1;
    }
    // Writes the emulator's replies back to the program through the master, resuming after partial
    // writes and stopping when the terminal is closed or a write fails.
    static void output(const char *s, size_t len, void *user)
    {
        // Answers to the program's queries (cursor position, device attributes).
        auto *self = static_cast<Session *>(user);
        while (len > 0 && self->master_open_) {
            ssize_t n = write(self->master_, s, len);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            s += n;
            len -= size_t(n);
        }
    }
};

namespace {
// Only bell and settermprop are set; every other callback stays null.
VTermScreenCallbacks screen_callbacks()
{
    VTermScreenCallbacks cb{};
    cb.bell = &SessionAccess::bell;
    cb.settermprop = &SessionAccess::settermprop;
    return cb;
}
const VTermScreenCallbacks kCallbacks = screen_callbacks();
}  // namespace

// Throws before starting anything on an empty argv, an unknown terminal type, or a missing
// state_dir outside direct mode.
Session::Session(Options opts, std::vector<std::string> argv) : opts_(std::move(opts))
{
    if (argv.empty())
        throw std::invalid_argument("Session: no program");
    rows_ = opts_.rows;
    cols_ = opts_.cols;
    const std::string &t = opts_.term;
    // ansi, AT386 and wy60 default to code page 437, and wy60 alone to the Wyse 60 emulation;
    // explicit options override both.
    bool console437 = t == "ansi" || t == "AT386" || t == "wy60";
    charset_ = opts_.charset.value_or(console437 ? Charset::Cp437 : Charset::Utf8);
    emulation_ = opts_.emulation.value_or(t == "wy60" ? Emulation::Wy60 : Emulation::Ansi);

    // Fail early on an unknown terminal type rather than on the first key.
    (void)key_table(t);

    // Direct mode runs argv as given. Otherwise the launcher wraps it, e.g. {launcher, -s, state,
    // -i, image, -r, 4.2MP, -m, --, program, args}.
    std::vector<std::string> args;
    if (opts_.direct) {
        args = argv;
    } else {
        if (opts_.state_dir.empty())
            throw std::invalid_argument("Session: state_dir is required in the emulated root");
        args = {svr4root_path(), "-s", opts_.state_dir, "-i", opts_.image.empty() ? image_dir() : opts_.image};
        if (!opts_.release.empty()) {
            args.push_back("-r");
            args.push_back(opts_.release);
        }
        // -m for MicroChannel, -M for AT; no flag when neither is chosen.
        if (opts_.bus == Bus::MicroChannel)
            args.push_back("-m");
        else if (opts_.bus == Bus::At)
            args.push_back("-M");
        if (opts_.uid) {
            args.push_back("-u");
            args.push_back(std::to_string(*opts_.uid));
        }
        args.push_back("--");
        args.insert(args.end(), argv.begin(), argv.end());
    }

    // Built from scratch, so nothing from the test process's environment reaches the program apart
    // from these entries and opts_.env.
    std::vector<std::string> env = {
        "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
        "HOME=/",
        "TERM=" + t,
        "TERMINFO_DIRS=" + terminfo_dir() + ":",
    };
    if (!opts_.lang.empty()) {
        env.push_back("LANG=" + opts_.lang);
        env.push_back("LC_ALL=" + opts_.lang);
    }
    if (opts_.escdelay_ms > 0)
        env.push_back("ESCDELAY=" + std::to_string(opts_.escdelay_ms));
    // Each option entry first removes any entry of the same name, e.g. {"TERM","vt100"} replaces
    // TERM=<term>; a later option entry also overrides an earlier one.
    for (auto &[k, v] : opts_.env) {
        std::string prefix = k + "=";
        std::erase_if(env, [&](const std::string &e) { return e.rfind(prefix, 0) == 0; });
        env.push_back(prefix + v);
    }

    // The char pointers point into args and env, which stay alive until exec.
    std::vector<char *> cargv, cenv;
    for (auto &a : args)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto &e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);

    // Setting the size at openpty lets the program see its rows and columns from the start.
    struct winsize ws { };
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(cols_);
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0)
        throw std::runtime_error(std::string("openpty: ") + strerror(errno));
    // stderr has its own pipe so stderr_text() stays apart from the screen. dup2 onto fd 2 clears
    // close-on-exec, so only that copy survives the exec.
    int errpipe[2];
    if (pipe2(errpipe, O_CLOEXEC) != 0) {
        close(master_);
        close(slave);
        throw std::runtime_error(std::string("pipe: ") + strerror(errno));
    }

    pid_ = fork();
    if (pid_ < 0) {
        int e = errno;
        close(master_);
        close(slave);
        close(errpipe[0]);
        close(errpipe[1]);
        throw std::runtime_error(std::string("fork: ") + strerror(e));
    }
    // The child starts a new session, takes the slave as its controlling terminal, and uses it for
    // stdin and stdout, with stderr on the pipe.
    if (pid_ == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(errpipe[1], 2);
        // Closes every inherited descriptor from 3 to 1023.
        for (int fd = 3; fd < 1024; fd++)
            close(fd);
        // The signal mask and handlers come from the test process; they are reset so the program
        // gets default behaviour.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD, SIGTSTP, SIGTTOU, SIGTTIN})
            signal(s, SIG_DFL);
        // execvpe searches PATH for a bare program name; the launcher path is used as given.
        if (opts_.direct)
            execvpe(cargv[0], cargv.data(), cenv.data());
        else
            execve(cargv[0], cargv.data(), cenv.data());
        // Reached only when exec fails; the message goes to the stderr pipe, and 127 is what the
        // missing-program test expects.
        dprintf(2, "screen harness: cannot run %s: %s\n", cargv[0], strerror(errno));
        _exit(127);
    }
    // Once the parent's slave copy is closed, reading the master fails after the program side
    // closes, which pump() takes as the end of the terminal.
    close(slave);
    close(errpipe[1]);
    errfd_ = errpipe[0];
    // Non-blocking so pump() can drain until EAGAIN; close-on-exec stops processes forked later
    // from holding the master open.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(errfd_, F_SETFL, fcntl(errfd_, F_GETFL) | O_NONBLOCK);
    master_open_ = true;

    vt_ = vterm_new(rows_, cols_);
    // Always UTF-8 inside; feed() decodes the other character sets.
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &SessionAccess::output, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    // With the alternate screen enabled, ?1049h switches buffers as xterm does.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

// kill() runs first, while the master can still be drained.
Session::~Session()
{
    kill();
    if (master_ >= 0)
        close(master_);
    if (errfd_ >= 0)
        close(errfd_);
    if (vt_)
        vterm_free(vt_);
}

// Pending output is applied at the old size first; the new size then goes to both the emulator and
// the pty, and the kernel signals the program's foreground group.
void Session::resize(int rows, int cols)
{
    pump(0);
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
    struct winsize ws { };
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
}

// Nothing to do before a child exists; a run that has been reaped and whose terminal is closed is
// left alone.
void Session::kill()
{
    if (pid_ <= 0)
        return;
    // The program may sit below the launcher's own processes: signal the
    // whole process group the session leader started, while it exists.
    if (!reaped_ || master_open_) {
        // Right after fork the child may not lead its own group yet.
        auto signal_all = [this](int sig) {
            ::kill(-pid_, sig);
            if (!reaped_)
                ::kill(pid_, sig);
        };
        // SIGHUP and SIGTERM first, then up to one second to exit while output keeps being drained
        // so the program is not stuck writing.
        signal_all(SIGHUP);
        signal_all(SIGTERM);
        auto until = Clock::now() + std::chrono::milliseconds(1000);
        while (!reaped_ && ms_left(until) > 0) {
            pump(20);
            reap(false);
        }
        // Still running, or still holding the terminal through other processes: SIGKILL for all.
        if (!reaped_ || master_open_)
            signal_all(SIGKILL);
        reap(true);
        // Collects the last output before the terminal is marked closed.
        if (master_open_)
            pump(50);
        master_open_ = false;
    }
}

// Waits for the child, blocking or not, retrying on EINTR, and keeps the raw status once it has
// been collected.
void Session::reap(bool block)
{
    if (reaped_ || pid_ <= 0)
        return;
    int st = 0;
    pid_t r;
    do {
        r = waitpid(pid_, &st, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) {
        reaped_ = true;
        status_ = st;
    }
}

// -1 until reaped or for a status that is neither an exit nor a signal; a signal gives 128 plus
// its number, e.g. SIGTERM (15) gives 143.
int Session::exit_status() const
{
    if (!reaped_)
        return -1;
    if (WIFEXITED(status_))
        return WEXITSTATUS(status_);
    if (WIFSIGNALED(status_))
        return 128 + WTERMSIG(status_);
    return -1;
}

// One poll of up to wait_ms on the master and the stderr pipe, each read until EAGAIN. Returns
// true only when screen bytes arrived, so stderr output never counts as activity for wait_quiet.
bool Session::pump(int wait_ms)
{
    pollfd fds[2];
    int n = 0;
    int mi = -1, ei = -1;
    if (master_open_) {
        mi = n;
        fds[n++] = {master_, POLLIN, 0};
    }
    if (errfd_ >= 0) {
        ei = n;
        fds[n++] = {errfd_, POLLIN, 0};
    }
    // With both descriptors closed there is nothing to poll: it sleeps at most 20 ms so wait loops
    // still notice the exit.
    if (n == 0) {
        reap(false);
        if (!reaped_ && wait_ms > 0)
            usleep(useconds_t(std::min(wait_ms, 20)) * 1000);
        reap(false);
        return false;
    }
    int r = poll(fds, nfds_t(n), wait_ms);
    bool got = false;
    if (r > 0) {
        char buf[8192];
        if (mi >= 0 && fds[mi].revents) {
            for (;;) {
                ssize_t k = read(master_, buf, sizeof buf);
                if (k > 0) {
                    raw_.append(buf, size_t(k));
                    feed(buf, size_t(k));
                    got = true;
                    continue;
                }
                if (k < 0 && errno == EINTR)
                    continue;
                if (k < 0 && errno == EAGAIN)
                    break;
                // End of file or any error other than EINTR or EAGAIN marks the terminal closed.
                master_open_ = false;  // EIO: no one holds the terminal any more
                break;
            }
        }
        if (ei >= 0 && fds[ei].revents) {
            for (;;) {
                ssize_t k = read(errfd_, buf, sizeof buf);
                if (k > 0) {
                    err_.append(buf, size_t(k));
                    continue;
                }
                if (k < 0 && errno == EINTR)
                    continue;
                if (k < 0 && errno == EAGAIN)
                    break;
                // End of the pipe: every writer has closed its stderr.
                close(errfd_);
                errfd_ = -1;
                break;
            }
        }
    }
    reap(false);
    return got;
}

// libvterm 0.1 leaves a repeat (REP, CSI n b) that stops one cell short of
// the right margin waiting to wrap, so the next character lands at the start
// of the next row where a terminal writes it in the last column; a program
// that lets the terminal wrap (ansi has am and no xenl) then shows its rows
// shifted. After such a repeat the cursor is set again where it stands,
// which ends the wait.
void Session::write_vt(std::string bytes)
{
    // vt_tail_ holds an ESC or an ESC [ with digits left unfinished at the end of the previous
    // call.
    std::string s = vt_tail_ + bytes;
    vt_tail_.clear();
    size_t from = 0;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] != '\x1b')
            continue;
        size_t j = i + 1;
        // Only ESC [ followed by digits is scanned, enough to find a REP, whose final byte is 'b'.
        if (j < s.size() && s[j] == '[')
            for (j++; j < s.size() && isdigit(static_cast<unsigned char>(s[j]));)
                j++;
        // A sequence cut off by the end of the read is kept for the next call instead of being
        // written in halves.
        if (j >= s.size()) {  // finished by the next read
            vt_tail_ = s.substr(i);
            s.resize(i);
            break;
        }
        // Any other sequence is left in place and written later with the rest.
        if (s[i + 1] != '[' || s[j] != 'b')
            continue;
        // Everything up to and including the REP is written first, so the cursor position read
        // next reflects it.
        vterm_input_write(vt_, s.data() + from, j + 1 - from);
        from = j + 1;
        VTermPos pos;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        // E.g. with 80 columns a REP that ends at index 79 is followed by a cursor move to column
        // 80 of the same row (1-based), which clears the pending wrap.
        if (pos.col == cols_ - 1) {
            std::string cup = "\x1b[" + std::to_string(pos.row + 1) + ";" + std::to_string(pos.col + 1) + "H";
            vterm_input_write(vt_, cup.data(), cup.size());
        }
        // The loop's increment then moves past the final 'b'.
        i = j;
    }
    if (from < s.size())
        vterm_input_write(vt_, s.data() + from, s.size() - from);
}

void Session::feed(const char *p, size_t n)
{
    std::string out;
    auto glyph = [&](unsigned char c) {
        // Bytes below 0x80, and every byte in UTF-8 mode, pass unchanged; Latin-1 bytes from 0xa0
        // are their own code points; 0x80 to 0x9f become ESC plus the byte minus 0x40, e.g. 0x9b
        // becomes ESC [.
        if (c < 0x80 || charset_ == Charset::Utf8) {
            out += char(c);
        } else if (charset_ == Charset::Cp437) {
            put_utf8(out, cp437_high[c - 0x80]);
        } else if (c >= 0xa0) {
            put_utf8(out, c);
        } else {
            out += '\x1b';  // C1 control as its 7-bit form
            out += char(c - 0x40);
        }
    };

    if (emulation_ == Emulation::Ansi) {
        // UTF-8 output needs no translation.
        if (charset_ == Charset::Utf8) {
            write_vt(std::string(p, n));
            return;
        }
        for (size_t i = 0; i < n; i++)
            glyph(static_cast<unsigned char>(p[i]));
        write_vt(out);
        return;
    }

    // Wyse 60 native mode, translated into what the emulator knows.
    std::string in = pending_ + std::string(p, n);
    pending_.clear();
    size_t i = 0;
    // True when k bytes are available from position i.
    auto need = [&](size_t k) { return i + k <= in.size(); };
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (c != 0x1b) {
            switch (c) {
            case 0x0b:
                out += "\x1b[A";
                break;  // up
            case 0x0c:
                out += "\x1b[C";
                break;  // right
            case 0x1e:
                out += "\x1b[H";
                break;  // home
            case 0x1a:
                out += "\x1b[H\x1b[2J";
                break;  // clear
            // These control bytes are dropped.
            case 0x0e:
            case 0x0f:
            case 0x14:
            case 0x12:
            case 0x00:
                break;
            default:
                // In graphics mode printable ASCII maps to line-drawing glyphs; other bytes go
                // through the character set.
                if (graphics_ && c >= 0x20 && c < 0x7f)
                    put_utf8(out, wy60_graphic(c));
                else
                    glyph(c);
            }
            i++;
            continue;
        }
        // A lone ESC at the end waits for the next read.
        if (!need(2))
            break;
        unsigned char e = static_cast<unsigned char>(in[i + 1]);
        size_t len = 2;
        switch (e) {
        // Row and column bytes count from the space character; ANSI counts from 1, hence minus 31:
        // ' ' (32) gives 1 and '!' (33) gives 2.
        case '=':
            if (!need(4))
                goto incomplete;
            out += "\x1b[" + std::to_string(static_cast<unsigned char>(in[i + 2]) - 31) + ";" +
                std::to_string(static_cast<unsigned char>(in[i + 3]) - 31) + "H";
            len = 4;
            break;
        // Every clear-screen variant becomes home plus clear.
        case '+':
        case '*':
        case ';':
        case ':':
            out += "\x1b[H\x1b[2J";
            break;
        case '{':
            out += "\x1b[H";
            break;
        case 'T':
        case 't':
            out += "\x1b[K";
            break;
        case 'Y':
        case 'y':
            out += "\x1b[J";
            break;
        case 'E':
            out += "\x1b[L";
            break;
        case 'R':
            out += "\x1b[M";
            break;
        case 'Q':
            out += "\x1b[@";
            break;
        case 'W':
            out += "\x1b[P";
            break;
        case 'I':
            out += "\x1b[Z";
            break;
        // The attribute byte's low bits become SGR codes on top of a reset: 1 invisible (8), 2
        // blink (5), 4 reverse (7), 8 underline (4), and bit 0x40 dim (2). E.g. ESC G 4 gives ESC
        // [0;7m; the reset keeps attributes from piling up.
        case 'G': {
            if (!need(3))
                goto incomplete;
            unsigned char a = static_cast<unsigned char>(in[i + 2]);
            int v = (a - '0') & 0x0f;
            out += "\x1b[0";
            if (v & 1)
                out += ";8";
            if (v & 2)
                out += ";5";
            if (v & 4)
                out += ";7";
            if (v & 8)
                out += ";4";
            if (a & 0x40)
                out += ";2";
            out += "m";
            len = 3;
            break;
        }
        // ESC c E enters graphics mode and ESC c D leaves it; ESC c B and ESC c C carry one more
        // byte, every other form is three bytes, and all are otherwise dropped.
        case 'c': {
            if (!need(3))
                goto incomplete;
            unsigned char a = static_cast<unsigned char>(in[i + 2]);
            if (a == 'E')
                graphics_ = true;
            else if (a == 'D')
                graphics_ = false;
            len = (a == 'B' || a == 'C') ? 4 : 3;
            // The length may have grown to 4, so availability is checked again.
            if (!need(len))
                goto incomplete;
            break;
        }
        // ESC ` 0 hides the cursor and ESC ` 1 shows it; other values are consumed and ignored.
        case '`': {
            if (!need(3))
                goto incomplete;
            unsigned char a = static_cast<unsigned char>(in[i + 2]);
            if (a == '0')
                out += "\x1b[?25l";
            else if (a == '1')
                out += "\x1b[?25h";
            len = 3;
            break;
        }
        case 'H': {  // one graphics character
            if (!need(3))
                goto incomplete;
            put_utf8(out, wy60_graphic(static_cast<unsigned char>(in[i + 2])));
            len = 3;
            break;
        }
        // Three-byte sequences consumed and dropped.
        case 'd':
        case 'e':
        case 'w':
        case 'x':
            if (!need(3))
                goto incomplete;
            len = 3;
            break;
        // Everything through the CR is skipped; without a CR yet, the whole sequence waits for
        // more input.
        case 'F':
        case 'f': {  // status line text up to CR
            size_t cr = in.find('\r', i + 2);
            if (cr == std::string::npos)
                goto incomplete;
            len = cr + 1 - i;
            break;
        }
        // Any other ESC pair is dropped as two bytes.
        default:
            break;  // modes this emulation has no use for
        }
        i += len;
        continue;
    // Leaves i at the ESC, so the unfinished sequence goes to pending_.
    incomplete:
        break;
    }
    pending_ = in.substr(i);
    write_vt(out);
}

// Writes every byte or throws. Throws when the terminal is closed, when writes stay blocked for 5
// seconds, or on any other write error; while blocked it pumps 10 ms at a time so the program can
// empty its own output.
void Session::send(std::string_view bytes)
{
    // Keep reading while writing so a chatty program cannot block us.
    size_t off = 0;
    auto until = Clock::now() + std::chrono::seconds(5);
    while (off < bytes.size()) {
        if (!master_open_)
            throw std::runtime_error("send: the program's terminal is closed");
        ssize_t n = write(master_, bytes.data() + off, bytes.size() - off);
        if (n > 0) {
            off += size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (ms_left(until) == 0)
                throw std::runtime_error("send: the program reads no input");
            pump(10);
        } else {
            throw std::runtime_error(std::string("send: ") + strerror(errno));
        }
    }
}

// Throws runtime_error when the terminal type has no sequence for the key.
std::string Session::key_sequence(Key k) const
{
    const auto &t = key_table(opts_.term);
    auto it = t.find(k);
    if (it == t.end())
        throw std::runtime_error("TERM " + opts_.term + " has no sequence for this key");
    return it->second;
}

void Session::key(Key k, int times)
{
    std::string s = key_sequence(k);
    for (int i = 0; i < times; i++)
        send(s);
}

// Keeps the low five bits: 'B' (0x42) and 'b' both give 2.
void Session::ctrl(char letter)
{
    char c = static_cast<char>(letter & 0x1f);
    send(std::string_view(&c, 1));
}

void Session::ctrl_f(char digit)
{
    ctrl('F');
    send(std::string_view(&digit, 1));
}

// True once no screen output has come for quiet_ms or the terminal has closed; false when
// timeout_ms passes first. Stderr output does not reset the quiet clock.
bool Session::wait_quiet(int quiet_ms, int timeout_ms)
{
    auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    auto last = Clock::now();
    for (;;) {
        if (!master_open_)
            return true;
        long quiet_left = ms_left(last + std::chrono::milliseconds(quiet_ms));
        if (quiet_left == 0)
            return true;
        long left = ms_left(until);
        if (left == 0)
            return false;
        if (pump(int(std::min(quiet_left, left))))
            last = Clock::now();
    }
}

// Checks the screen between pumps of at most 50 ms; after a close or a timeout one last pump(0)
// picks up anything still buffered before the final check.
bool Session::wait_text(std::string_view text, int timeout_ms)
{
    auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (contains(text))
            return true;
        if (!master_open_ || ms_left(until) == 0) {
            pump(0);
            return contains(text);
        }
        pump(int(std::min<long>(50, ms_left(until))));
    }
}

// The same loop as wait_text, ending when the text is no longer on screen.
bool Session::wait_gone(std::string_view text, int timeout_ms)
{
    auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (!contains(text))
            return true;
        if (!master_open_ || ms_left(until) == 0) {
            pump(0);
            return !contains(text);
        }
        pump(int(std::min<long>(50, ms_left(until))));
    }
}

// False if the process is not reaped by the timeout; otherwise true after up to 300 ms of draining
// the terminal and the stderr pipe.
bool Session::wait_exit(int timeout_ms)
{
    auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!reaped_ && ms_left(until) > 0)
        pump(int(std::min<long>(50, ms_left(until))));
    if (!reaped_)
        return false;
    // Collect what is still buffered; someone else may hold the terminal,
    // so do not wait for it long.
    auto drain = Clock::now() + std::chrono::milliseconds(300);
    while ((master_open_ || errfd_ >= 0) && ms_left(drain) > 0)
        pump(20);
    return true;
}

// ---- screen read-back

Cell Session::cell(int r, int c) const
{
    // Throws out_of_range for coordinates outside the screen.
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_)
        throw std::out_of_range("cell outside the screen");
    VTermScreenCell vc;
    vterm_screen_get_cell(screen_, VTermPos{r, c}, &vc);
    Cell out;
    // An empty cell reads as one space; the -1 marker a wide glyph leaves in its second cell gives
    // empty text.
    if (vc.chars[0] == 0) {
        out.text = " ";
    } else if (vc.chars[0] != uint32_t(-1)) {
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && vc.chars[i]; i++)
            put_utf8(out.text, vc.chars[i]);
    }
    out.bold = vc.attrs.bold;
    // Any underline style counts as underlined.
    out.underline = vc.attrs.underline != 0;
    out.blink = vc.attrs.blink;
    out.reverse = vc.attrs.reverse;
    out.fg = color_index(vc.fg, true);
    out.bg = color_index(vc.bg, false);
    return out;
}

// Cells outside the screen throw through cell().
std::string Session::region(int top, int left, int height, int width) const
{
    std::string out;
    for (int r = top; r < top + height; r++) {
        if (r != top)
            out += '\n';
        for (int c = left; c < left + width; c++)
            out += cell(r, c).text;  // a wide glyph's second cell is empty
    }
    return out;
}

std::string Session::row(int r) const { return region(r, 0, 1, cols_); }

// Only ASCII spaces are trimmed, so a trailing no-break space stays.
std::string Session::row_trimmed(int r) const
{
    std::string s = row(r);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// All rows trimmed and joined by newlines, with no trailing newline.
std::string Session::text() const
{
    std::string out;
    for (int r = 0; r < rows_; r++) {
        if (r)
            out += '\n';
        out += row_trimmed(r);
    }
    return out;
}

bool Session::contains(std::string_view s) const { return find(s).has_value(); }

// Matches only within a single row. cell_at has one entry per byte, so a match maps back to its
// starting cell: in "╔═x" bytes 0 to 2 are column 0, bytes 3 to 5 column 1, and x at byte 6 is
// column 2.
std::optional<std::pair<int, int>> Session::find(std::string_view s) const
{
    for (int r = 0; r < rows_; r++) {
        // Row text with the byte offset at which each cell starts.
        std::string line;
        std::vector<int> cell_at;
        for (int c = 0; c < cols_; c++) {
            std::string t = cell(r, c).text;
            for (size_t k = 0; k < t.size(); k++)
                cell_at.push_back(c);
            line += t;
        }
        size_t pos = line.find(s);
        if (pos != std::string::npos)
            return std::make_pair(r, cell_at[pos]);
    }
    return std::nullopt;
}

// Zero-based row and column.
std::pair<int, int> Session::cursor() const
{
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row, pos.col};
}

// ---- emulated root helpers

std::string svr4root_path() { return HARNESS_SVR4ROOT; }
std::string image_dir() { return HARNESS_SVR4_IMAGE; }
// Each "/tmp/nurv" followed by at least 6 letters or digits has the prefix and those 6 replaced,
// e.g. "/tmp/nurvAb12Cd/x" becomes "<build>/x"; with fewer than 6 the text stays as it is.
std::string mask_build_dir(const std::string &text)
{
    const std::string prefix = "/tmp/nurv";
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t at = text.find(prefix, i);
        if (at == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        size_t end = at + prefix.size();
        size_t n = 0;
        while (n < 6 && end + n < text.size() && isalnum(static_cast<unsigned char>(text[end + n])))
            n++;
        out.append(text, i, at - i);
        if (n == 6) {
            out += "<build>";
            i = end + 6;
        } else {
            out += prefix;
            i = end;
        }
    }
    return out;
}

// Entries in the state's tmp named "nurv" plus 6 characters (10 in all); a missing directory gives
// an empty list.
std::vector<std::string> build_dirs_left(const std::string &state)
{
    std::vector<std::string> left;
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(state + "/tmp", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("nurv", 0) == 0 && name.size() == 10)
            left.push_back(name);
    }
    return left;
}

// True only for an exact whole-line match.
bool has_line(const std::string &text, const std::string &line)
{
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l))
        if (l == line)
            return true;
    return false;
}

// An unreadable file gives an empty string.
std::string sample(const std::string &name)
{
    std::ifstream in(std::string(HARNESS_SAMPLES_DIR) + "/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
std::string state_base_dir() { return HARNESS_TEST_STATE_DIR; }
std::string terminfo_dir() { return HARNESS_TERMINFO_DIR; }
bool is_root() { return geteuid() == 0; }

// Rejects empty names, names containing "..", and names starting with '/', then removes and
// recreates the directory under the state base, returning its path.
std::string fresh_state(const std::string &name)
{
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        throw std::invalid_argument("fresh_state: bad name " + name);
    fs::path p = fs::path(state_base_dir()) / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

namespace {
// Strips leading slashes so the path joins below the layer, e.g. ("s", "upper", "/etc/x") gives
// s/upper/etc/x.
fs::path in_state(const std::string &state, const char *layer, const std::string &path)
{
    std::string rel = path;
    while (!rel.empty() && rel.front() == '/')
        rel.erase(0, 1);
    return fs::path(state) / layer / rel;
}

// nullopt when the file cannot be opened or is a directory.
std::optional<std::string> slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in || fs::is_directory(p))
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs argv with stdin from /dev/null, collecting stdout and stderr.
int run_capture(const std::vector<std::string> &argv, std::string *out)
{
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> a = argv;
    std::vector<char *> cargv;
    for (auto &s : a)
        cargv.push_back(s.data());
    cargv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        int nul = open("/dev/null", O_RDONLY);
        dup2(nul, 0);
        dup2(p[1], 1);
        dup2(p[1], 2);
        // Runs in a new session with no controlling terminal.
        setsid();  // no controlling terminal
        // execv does no PATH search, so argv[0] must be a path; failure exits with 127.
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    close(p[1]);
    std::string buf;
    char chunk[4096];
    ssize_t n;
    // stdout and stderr share one pipe, so the output is interleaved; reading continues until
    // every writer has closed.
    while ((n = read(p[0], chunk, sizeof chunk)) != 0) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        buf.append(chunk, size_t(n));
    }
    close(p[0]);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    if (out)
        *out = buf;
    if (WIFEXITED(st))
        return WEXITSTATUS(st);
    // A death by signal gives 128 plus the signal number.
    return 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
}
}  // namespace

std::optional<std::string> read_upper(const std::string &state, const std::string &path)
{
    return slurp(in_state(state, "upper", path));
}

// Any entry, even a dangling symlink, counts as existing.
bool upper_exists(const std::string &state, const std::string &path)
{
    std::error_code ec;
    return fs::symlink_status(in_state(state, "upper", path), ec).type() != fs::file_type::not_found && !ec;
}

// Creates missing parent directories and truncates an existing file.
void write_upper(const std::string &state, const std::string &path, const std::string &content)
{
    fs::path p = in_state(state, "upper", path);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error("write_upper: cannot write " + p.string());
}

std::optional<std::string> read_state_tmp(const std::string &state, const std::string &name)
{
    return slurp(in_state(state, "tmp", name));
}

// Runs the changes script found beside the launcher with the state and image; a nonzero exit
// throws with its output, and blank lines are dropped.
std::vector<std::string> changes(const std::string &state)
{
    fs::path script = fs::path(svr4root_path()).parent_path() / "changes";
    std::string out;
    int rc = run_capture({script.string(), state, image_dir()}, &out);
    if (rc != 0)
        throw std::runtime_error("changes failed: " + out);
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Always uses the default image and passes no release, bus or uid options.
int run_in_root(const std::string &state, const std::vector<std::string> &argv, std::string *out)
{
    std::vector<std::string> a = {svr4root_path(), "-s", state, "-i", image_dir(), "--"};
    a.insert(a.end(), argv.begin(), argv.end());
    return run_capture(a, out);
}

// Prints the sixth field of each mdevice line whose first field is the driver name; empty output
// when none match. The command's exit status is not checked.
std::string mdevice_major(const std::string &state, const char *driver)
{
    std::string out;
    std::string cmd = std::string("awk '$1 == \"") + driver + "\" { print $6 }' /etc/conf/cf.d/mdevice";
    run_in_root(state, {"/bin/sh", "-c", cmd}, &out);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

}  // namespace screentest

#if defined(__SANITIZE_ADDRESS__)
// The terminal database keeps its search list until exit.
extern "C" const char *__lsan_default_suppressions() { return "leak:libtinfo.so\nleak:libncursesw.so\n"; }
#endif
