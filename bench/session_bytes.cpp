// Bytes vexainst (and pmczzinst's board form) writes to the terminal, per
// screen and terminal type: the first paint of the screen and the median for
// one Space and one arrow key on a field. Runs the programs in the emulated
// root (as root); not a test, the figures are printed for reading.
// Also what opening and closing a board diagram sends.
// Arguments: the TERM values to measure (default xterm vt100 wy60).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen_harness.h"

using namespace screentest;

namespace {

const char SETTINGS[] = "ttyname tty\ncuname cu\nprname pr\naltpin 0\nconfig_end\n";

std::string conc(char id)
{
    return std::string("\t\tconc kz\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 14\n\t\t\tnports 16\n\t\t\tid ") + id + "\n";
}

std::string kz_conf(const char *method)
{
    return std::string("config_begin\nboard\tNurv_K/Z_(ISA)\n\tio 0x108\n\tmem 0x000D0000\n\tmethod ") + method +
        "\n\tstatus No\n\tline 0\n\t\tcable 8W/Direct\n\t\tspeed 14\n" + conc('a') + conc('b') +
        "\tline 1\n\t\tcable 8W/Direct\n\t\tspeed 14\n" + conc('c') + SETTINGS;
}

std::string zvm_conf()
{
    std::string s = "config_begin\nboard\tNurv_Zvm_(ISA)\n\tio 0x324\n\tmem 0x000D0000\n\tstatus No\n";
    for (char id : {'a', 'b', 'c'})
        s += std::string("\tmodule ports\n\t\tnports 16\n\t\tid ") + id + "\n";
    return s + SETTINGS;
}

void settle(Session &s) { s.wait_quiet(400, 20000); }

size_t median(std::vector<size_t> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Row {
    std::string term, screen;
    size_t first = 0;  // opening the screen (the program's start for the first)
    std::vector<size_t> space, arrow;
    size_t close = 0;  // closing it again, where it is a window over another
};

std::vector<Row> rows;
std::string term;    // of the sessions being measured
bool quick = false;  // only the first session

// Bytes of one key, from the key to the end of the program's answer.
size_t one(Session &s, const std::string &bytes)
{
    s.mark();
    s.send(bytes);
    settle(s);
    return s.bytes_since_mark().size();
}

// SESSION_BYTES_DUMP=dir keeps the first paints and the last key of each
// screen for reading.
void dump(const std::string &name, const std::string &bytes)
{
    const char *dir = getenv("SESSION_BYTES_DUMP");
    if (!dir)
        return;
    std::string file = term + "-" + name;
    for (char &c : file)
        if (c == '/')
            c = '_';
    std::string path = std::string(dir) + "/" + file;
    if (FILE *f = std::fopen(path.c_str(), "w")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Opens a screen with `open` (empty: the program's start) and measures it:
// `n` Spaces on the field the cursor is on after `to_field`, then `n` arrow
// keys alternating between `there` and `back`.
Row *measure(Session &s, const std::string &name, const std::string &title, const std::string &open,
    const std::vector<Key> &to_field, const std::string &there, const std::string &back, int n = 7, bool spaces = true)
{
    Row r;
    r.term = term;
    r.screen = name;
    if (open.empty()) {
        s.wait_text(title, 20000);
        settle(s);
        r.first = s.bytes().size();
        dump(name + ".out", s.bytes());
    } else {
        s.mark();
        s.send(open);
        s.wait_text(title, 20000);
        settle(s);
        r.first = s.bytes_since_mark().size();
    }
    if (!s.contains(title)) {
        std::fprintf(
            stderr, "%s %s: \"%s\" not reached\n%s\n", term.c_str(), name.c_str(), title.c_str(), s.text().c_str());
        return nullptr;
    }
    for (Key k : to_field) {
        s.key(k);
        settle(s);
    }
    for (int i = 0; spaces && i < n; i++)
        r.space.push_back(one(s, " "));
    for (int i = 0; i < n; i++)
        r.arrow.push_back(one(s, i % 2 ? back : there));
    dump(name + ".arrow", s.bytes_since_mark());
    rows.push_back(r);
    return &rows.back();
}

Options root(const std::string &name, const std::string &conf)
{
    Options o;
    o.term = term;
    o.lang = "C";
    o.state_dir = fresh_state(name + "-" + term);
    write_upper(o.state_dir, "/etc/nurv/vexa/vexaconf", conf);
    return o;
}

void measure_terminal()
{
    {
        // Board screen: Space on the installation method (an even count
        // leaves Basic), arrows between it and the status.
        Options o = root("bytes-basic", kz_conf("Basic"));
        Session s(o, {VEXAINST, "-e", "-i"});
        measure(s, "board screen", "Board Configuration", "", {Key::Down, Key::Down, Key::Down, Key::Down, Key::Down},
            s.key_sequence(Key::Down), s.key_sequence(Key::Up), 8);
        // The choices pop-up of the method, arrows inside it, Escape back.
        if (Row *r = measure(s, "choices pop-up", "Custom", s.key_sequence(Key::F2), {}, s.key_sequence(Key::Down),
                s.key_sequence(Key::Up), 4, false))
            r->close = one(s, s.key_sequence(Key::Escape));
        // The help pager of the method, any key back.
        if (Row *r = measure(s, "help pager", "[/etc/nurv/", s.key_sequence(Key::F1), {}, "n", "p", 2, false))
            r->close = one(s, "x");
        // Basic screen: Space raises line 1 from 2 to 6 (8 with line 2).
        measure(s, "Basic line screen", "Basic Configuration", s.key_sequence(Key::F5), {}, s.key_sequence(Key::Right),
            s.key_sequence(Key::Left), 4);
    }
    if (quick)
        return;
    {
        Options o = root("bytes-custom", kz_conf("Custom"));
        Session s(o, {VEXAINST, "-e", "-i"});
        s.wait_text("Board Configuration", 20000);
        settle(s);
        // Custom screen: Space on line 1's cable (it also sets the speed),
        // arrows between the cable and the speed.
        measure(s, "K/Z custom line screen", "K/Z Line Configuration", s.key_sequence(Key::F5), {Key::Right},
            s.key_sequence(Key::Right), s.key_sequence(Key::Left), 8);
        // Concentrator screen: Space on concentrator 1's model (1.2M allows
        // both K/HUB models), arrows between the two models of line 1.
        measure(s, "concentrator screen", "Configuration of Line:", s.key_sequence(Key::F5), {Key::Down},
            s.key_sequence(Key::Down), s.key_sequence(Key::Up), 8);
        // Options screen: Space on the altpin choice, arrows between it and
        // the device count.
        measure(s, "options screen", "Nscreen/Altpin", s.key_sequence(Key::F5), {Key::Down, Key::Down},
            s.key_sequence(Key::Up), s.key_sequence(Key::Down), 8);
        // Everything this session wrote, from the start to the options
        // screen through the keys above.
        Row whole;
        whole.term = term;
        whole.screen = "whole session";
        whole.first = s.bytes().size();
        rows.push_back(whole);
    }
    {
        Options o = root("bytes-zvm", zvm_conf());
        Session s(o, {VEXAINST, "-e", "-i"});
        s.wait_text("Board Configuration", 20000);
        settle(s);
        // Module screen: Space on module 1, arrows between modules 1 and 2.
        measure(s, "Zvm module screen", "Module Configuration", s.key_sequence(Key::F5), {}, s.key_sequence(Key::Down),
            s.key_sequence(Key::Up), 9);
    }

    {
        // pmczzinst's board form with the pczz sample: Space on the I/O
        // address, arrows between it and the memory window.
        Options o;
        o.term = term;
        o.lang = "C";
        o.state_dir = fresh_state("bytes-pmczz-" + term);
        write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf", sample("pczzconf"));
        Session s(o, {PMCZZINST, "-p", "-i"});
        measure(s, "pmczzinst board form", "Board Configuration", "", {Key::Tab, Key::Tab, Key::Tab},
            s.key_sequence(Key::Down), s.key_sequence(Key::Up), 8);
    }
}

// A board diagram opened with F4 and closed with a key: vexainst's VEX/Z
// ISA board, pmczzinst's 8K board (the small window) and its j board (the
// full-width one, on page 2).
struct Diagram {
    std::string name, term;
    size_t open = 0, close = 0;
};
std::vector<Diagram> diagrams;

void measure_diagrams()
{
    auto one_diagram = [&](const std::string &name, Session &s, const std::vector<Key> &to_page) {
        s.wait_text("Board Configuration", 20000);
        settle(s);
        for (Key k : to_page) {
            s.key(k);
            settle(s);
        }
        Diagram d{name, term};
        d.open = one(s, s.key_sequence(Key::F4));
        if (!s.contains("Please press any key when ready: ")) {
            std::fprintf(stderr, "%s on %s: no diagram\n%s\n", name.c_str(), term.c_str(), s.text().c_str());
            return;
        }
        d.close = one(s, " ");
        diagrams.push_back(d);
    };
    {
        Options o = root("bytes-diagram-vexa",
            "config_begin\nboard\tNurv_VEX/Z_(ISA)\n\tio 0x208\n\tmem 0x000D0000\n\tmethod Basic\n\tstatus No\n" +
                std::string(SETTINGS));
        Session s(o, {VEXAINST, "-e"});
        one_diagram("vexainst ISA VEX/Z", s, {});
    }
    for (bool second : {false, true}) {
        Options o;
        o.term = term;
        o.lang = "C";
        o.state_dir = fresh_state(std::string("bytes-diagram-pmczz-") + term + (second ? "-2" : ""));
        write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf", sample("pczzconf"));
        Session s(o, {PMCZZINST, "-p", "-i"});
        if (second)
            one_diagram("pmczzinst Nurv_16j", s, {Key::F3});
        else
            one_diagram("pmczzinst Nurv_8v(8K)", s, {});
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (!is_root()) {
        std::fprintf(stderr, "session_bytes: runs the programs in an emulated root; run it as root\n");
        return 1;
    }
    std::vector<std::string> terms;
    for (int i = 1; i < argc; i++) {
        if (std::string(argv[i]) == "--quick")
            quick = true;
        else
            terms.push_back(argv[i]);
    }
    if (terms.empty())
        terms = {"xterm", "vt100", "wy60"};
    for (const std::string &t : terms) {
        term = t;
        measure_terminal();
        if (!quick)
            measure_diagrams();
    }

    std::printf("80x24, LANG=C; first = bytes until 400 ms of quiet; medians of the keys listed below\n\n");
    std::printf("%-7s %-24s %8s %8s %8s %8s\n", "TERM", "screen", "first", "Space", "arrow", "close");
    for (const Row &r : rows) {
        std::printf("%-7s %-24s %8zu", r.term.c_str(), r.screen.c_str(), r.first);
        if (r.space.empty())
            std::printf(" %8s", "-");
        else
            std::printf(" %8zu", median(r.space));
        if (r.arrow.empty())
            std::printf(" %8s", "-");
        else
            std::printf(" %8zu", median(r.arrow));
        if (r.close)
            std::printf(" %8zu\n", r.close);
        else
            std::printf(" %8s\n", "-");
    }
    std::printf("\nper key (bytes):\n");
    for (const Row &r : rows) {
        if (r.space.empty() && r.arrow.empty())
            continue;
        std::printf("%-7s %-24s Space", r.term.c_str(), r.screen.c_str());
        for (size_t b : r.space)
            std::printf(" %zu", b);
        std::printf("; arrow");
        for (size_t b : r.arrow)
            std::printf(" %zu", b);
        std::printf("\n");
    }
    if (!diagrams.empty()) {
        std::printf("\nboard diagram (bytes):\n%-7s %-24s %8s %8s\n", "TERM", "board", "open", "close");
        for (const Diagram &d : diagrams)
            std::printf("%-7s %-24s %8zu %8zu\n", d.term.c_str(), d.name.c_str(), d.open, d.close);
    }
    bool all = rows.size() == (quick ? 4 : 10) * terms.size() && diagrams.size() == (quick ? 0 : 3) * terms.size();
    return all ? 0 : 1;
}
