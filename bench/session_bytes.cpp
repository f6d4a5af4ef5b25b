// Bytes vexainst (and pmczzinst's board form) writes to the terminal, per screen: the first paint of the
// screen and the median for one Space and one arrow key on a field; and what
// opening and closing a board diagram sends. Runs
// vexainst -e -i in the emulated root (as root); not a test, the figures are
// printed for reading.
#include <algorithm>
#include <cstdio>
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
    std::string screen;
    size_t first = 0;
    std::vector<size_t> space, arrow;
};

std::vector<Row> rows;

// Bytes of one key, from the key to the end of the program's answer.
size_t one(Session &s, const std::string &bytes)
{
    s.mark();
    s.send(bytes);
    settle(s);
    return s.bytes_since_mark().size();
}

// Opens a screen with `open` (empty: the program's start) and measures it:
// `n` Spaces on the field the cursor is on after `to_field`, then `n` arrow
// keys alternating between `there` and `back`.
void measure(Session &s, const std::string &name, const std::string &title, const std::string &open,
    const std::vector<Key> &to_field, Key there, Key back, int n = 7)
{
    Row r;
    r.screen = name;
    if (open.empty()) {
        s.wait_text(title, 20000);
        settle(s);
        r.first = s.bytes().size();
    } else {
        s.mark();
        s.send(open);
        s.wait_text(title, 20000);
        settle(s);
        r.first = s.bytes_since_mark().size();
    }
    if (!s.contains(title)) {
        std::fprintf(stderr, "%s: \"%s\" not reached\n%s\n", name.c_str(), title.c_str(), s.text().c_str());
        return;
    }
    for (Key k : to_field) {
        s.key(k);
        settle(s);
    }
    for (int i = 0; i < n; i++)
        r.space.push_back(one(s, " "));
    for (int i = 0; i < n; i++)
        r.arrow.push_back(one(s, s.key_sequence(i % 2 ? back : there)));
    rows.push_back(r);
}

Options root(const std::string &name, const std::string &conf)
{
    Options o;
    o.state_dir = fresh_state(name);
    write_upper(o.state_dir, "/etc/nurv/vexa/vexaconf", conf);
    return o;
}

}  // namespace

int main()
{
    if (!is_root()) {
        std::fprintf(stderr, "session_bytes: runs vexainst in an emulated root; run it as root\n");
        return 1;
    }
    {
        // Board screen: Space on the installation method (an even count
        // leaves Basic), arrows between it and the status.
        Options o = root("bytes-basic", kz_conf("Basic"));
        Session s(o, {VEXAINST, "-e", "-i"});
        measure(s, "board screen", "Board Configuration", "", {Key::Down, Key::Down, Key::Down, Key::Down, Key::Down},
            Key::Down, Key::Up, 8);
        // Basic screen: Space raises line 1 from 2 to 6 (8 with line 2).
        measure(s, "Basic line screen", "Basic Configuration", s.key_sequence(Key::F5), {}, Key::Right, Key::Left, 4);
    }
    {
        Options o = root("bytes-custom", kz_conf("Custom"));
        Session s(o, {VEXAINST, "-e", "-i"});
        s.wait_text("Board Configuration", 20000);
        settle(s);
        // Custom screen: Space on line 1's cable (it also sets the speed),
        // arrows between the cable and the speed.
        measure(s, "K/Z custom line screen", "K/Z Line Configuration", s.key_sequence(Key::F5), {Key::Right},
            Key::Right, Key::Left, 8);
        // Concentrator screen: Space on concentrator 1's model (1.2M allows
        // both K/HUB models), arrows between the two models of line 1.
        measure(s, "concentrator screen", "Configuration of Line:", s.key_sequence(Key::F5), {Key::Down}, Key::Down,
            Key::Up, 8);
        // Options screen: Space on the altpin choice, arrows between it and
        // the device count.
        measure(s, "options screen", "Nscreen/Altpin", s.key_sequence(Key::F5), {Key::Down, Key::Down}, Key::Up,
            Key::Down, 8);
    }
    {
        Options o = root("bytes-zvm", zvm_conf());
        Session s(o, {VEXAINST, "-e", "-i"});
        s.wait_text("Board Configuration", 20000);
        settle(s);
        // Module screen: Space on module 1, arrows between modules 1 and 2.
        measure(s, "Zvm module screen", "Module Configuration", s.key_sequence(Key::F5), {}, Key::Down, Key::Up, 9);
    }

    {
        // pmczzinst's board form with the pczz sample: Space on the I/O
        // address, arrows between it and the memory window.
        Options o;
        o.state_dir = fresh_state("bytes-pmczz");
        write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf", sample("pczzconf"));
        Session s(o, {PMCZZINST, "-p", "-i"});
        measure(s, "pmczzinst board form", "Board Configuration", "", {Key::Tab, Key::Tab, Key::Tab}, Key::Down,
            Key::Up, 8);
    }

    // A board diagram opened with F4 and closed with a key, on a colour and
    // a monochrome terminal: vexainst's VEX/Z ISA board, pmczzinst's 8K board
    // (the small window) and its j board (the full-width one, on page 2).
    struct Diagram {
        std::string name;
        std::string term;
        size_t open = 0, close = 0;
    };
    std::vector<Diagram> diagrams;
    for (const char *term : {"xterm", "vt100"}) {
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
                std::fprintf(stderr, "%s on %s: no diagram\n%s\n", name.c_str(), term, s.text().c_str());
                return;
            }
            d.close = one(s, " ");
            diagrams.push_back(d);
        };
        {
            Options o = root(std::string("bytes-diagram-vexa-") + term,
                "config_begin\nboard\tNurv_VEX/Z_(ISA)\n\tio 0x208\n\tmem 0x000D0000\n\tmethod Basic\n\tstatus "
                "No\n" +
                    std::string(SETTINGS));
            o.term = term;
            Session s(o, {VEXAINST, "-e"});
            one_diagram("vexainst ISA VEX/Z", s, {});
        }
        for (bool second : {false, true}) {
            Options o;
            o.state_dir = fresh_state(std::string("bytes-diagram-pmczz-") + term + (second ? "-2" : ""));
            o.term = term;
            write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf", sample("pczzconf"));
            Session s(o, {PMCZZINST, "-p", "-i"});
            if (second)
                one_diagram("pmczzinst Nurv_16j", s, {Key::F3});
            else
                one_diagram("pmczzinst Nurv_8v(8K)", s, {});
        }
    }

    std::printf("%-24s %12s %14s %14s\n", "screen", "first paint", "Space (median)", "arrow (median)");
    for (const Row &r : rows)
        std::printf("%-24s %12zu %14zu %14zu\n", r.screen.c_str(), r.first, median(r.space), median(r.arrow));
    std::printf("\nper key (bytes):\n");
    for (const Row &r : rows) {
        std::printf("%-24s Space", r.screen.c_str());
        for (size_t b : r.space)
            std::printf(" %zu", b);
        std::printf("; arrow");
        for (size_t b : r.arrow)
            std::printf(" %zu", b);
        std::printf("\n");
    }
    std::printf("\nboard diagram (bytes):\n%-24s %-6s %8s %8s\n", "board", "TERM", "open", "close");
    for (const Diagram &d : diagrams)
        std::printf("%-24s %-6s %8zu %8zu\n", d.name.c_str(), d.term.c_str(), d.open, d.close);
    return rows.size() == 7 && diagrams.size() == 6 ? 0 : 1;
}
