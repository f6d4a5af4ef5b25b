// Writes the screens page: every screen of vexainst, pmczzinst and vexarmv
// as an 80x24 terminal shows it, read back from real runs of the installed
// programs in fresh emulated roots.
//
//   screens_page FILE
//
// Exit status 0 when the page was written, 1 when a screen did not come
// (what the terminal showed instead is printed), 77 when not run as root.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen_harness.h"

using namespace screentest;

namespace {

const char BOARD[] = "Board Configuration";
const char DIAGRAM_PROMPT[] = "Please press any key when ready: ";
const char REBUILD[] = "Do you want to rebuild the kernel now (y/n)? ";

// No board at all: the board screen offers one K/Z (ISA) board, Basic.
const char EMPTY[] = "config_begin\nttyname tty\ncuname cu\nprname pr\naltpin 0\nconfig_end\n";

const char VEXZ[] = "config_begin\n"
                    "board\tNurv_VEX/Z_(EISA)\n\tio 0x000\n\tmem 0x000D0000\n\tmethod Custom\n\tstatus No\n"
                    "\tline 0\n\t\tcable 8W/Direct\n\t\tspeed 74\n"
                    "\t\tconc vex\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 74\n\t\t\tnports 16\n\t\t\tid a\n"
                    "\t\t\tmodule ports\n\t\t\t\tnports 16\n\t\t\t\tid b\n"
                    "\tline 1\n\t\tcable 8W/Direct\n\t\tspeed 74\n"
                    "\t\tconc vex\n\t\t\tconnect 8W/Direct\n\t\t\tspeed 74\n\t\t\tnports 16\n\t\t\tid c\n"
                    "ttyname tty\ncuname cu\nprname pr\naltpin 0\n"
                    "config_end\n";

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Page {
public:
    explicit Page(std::ostream &out) : out_(out) { }

    void heading(const std::string &text) { out_ << "\n## " << text << "\n"; }

    // The screen as it stands, under a title and a line about how it came.
    void shot(Session &s, const std::string &title, const std::string &how)
    {
        out_ << "\n### " << title << "\n\n" << how << "\n\n```\n";
        for (int r = 0; r < s.rows(); r++)
            out_ << s.row_trimmed(r) << "\n";
        out_ << "```\n";
    }

private:
    std::ostream &out_;
};

// The program has finished drawing: output stopped for a while.
void settle(Session &s) { s.wait_quiet(500, 20000); }

void expect(Session &s, const std::string &text, int timeout_ms = 20000)
{
    if (!s.wait_text(text, timeout_ms))
        throw Failure("no \"" + text + "\" on the screen:\n" + s.text());
    settle(s);
}

void press(Session &s, Key k, int times = 1)
{
    for (int i = 0; i < times; i++) {
        s.key(k);
        settle(s);
    }
}

void type(Session &s, const std::string &text)
{
    s.type(text);
    settle(s);
}

Options root(const std::string &name)
{
    Options o;
    o.state_dir = fresh_state("screens-" + name);
    o.release = "4.2";
    o.bus = Bus::At;
    return o;
}

Options vexa_root(const std::string &name, const std::string &conf)
{
    Options o = root(name);
    write_upper(o.state_dir, "/etc/nurv/vexa/vexaconf", conf);
    return o;
}

void finish(Session &s)
{
    if (!s.wait_exit(30000))
        throw Failure("the program did not end:\n" + s.text());
}

// The sample configuration through every vexainst screen to the installed
// driver; vexarmv then removes it from the same root.
void vexainst_and_vexarmv(Page &page)
{
    Options o = vexa_root("vexainst", sample("vexaconf"));
    page.heading("vexainst");
    {
        Session s(o, {"vexainst", "-e", "-i"});
        expect(s, BOARD);
        page.shot(s, "Board screen", "`vexainst -e -i` with `data/samples/vexaconf`: one K/Z (ISA) board.");

        press(s, Key::F1);
        expect(s, "[/etc/nurv/text/info/");
        page.shot(s, "Help page", "F1 on the board screen's first field.");
        type(s, "x");

        press(s, Key::Down, 2);  // current board, adapter type
        press(s, Key::F2);
        expect(s, "Nurv_K/Z_(EISA)");  // only in the pop-up
        page.shot(
            s, "Choices pop-up", "F2 on the adapter type; Enter takes the choice, ESC leaves the field as it was.");
        press(s, Key::Escape);

        press(s, Key::F4);
        expect(s, DIAGRAM_PROMPT);
        page.shot(
            s, "Board setting diagram", "F4 on the board screen: the switches and jumpers for the chosen addresses.");
        type(s, " ");

        press(s, Key::F5);
        expect(s, "K/Z Line Configuration");
        page.shot(s, "K/Z line screen (Custom)", "F5 on the board screen of a K/Z board installed the Custom way.");

        press(s, Key::F5);
        expect(s, "Configuration of Line: 1");
        page.shot(
            s, "Concentrator screen", "F5 on the line screen: the concentrators of each line (F3 the next line).");

        press(s, Key::F5);
        expect(s, "Nscreen/Altpin");
        type(s, " ");
        expect(s, "Do you wish to install NurvScreen?  No");
        page.shot(s, "Options screen", "F5 on the last configuration screen; Space has set NurvScreen to No.");

        press(s, Key::F5);
        expect(s, REBUILD, 60000);
        page.shot(s, "Installation window", "F5 (ConfigKernel) on the options screen: the driver is installed.");
        s.type("n");
        finish(s);
    }
    page.heading("vexarmv");
    {
        Session s(o, {"vexarmv", "-e"});
        expect(s, "Do you really want to remove all Nurv VEXA boards (y/n)? ");
        page.shot(s, "Removal window", "`vexarmv -e` in the root the run above installed the driver in.");
        s.type("y");
        expect(s, REBUILD, 60000);
        page.shot(
            s, "Removal: the rebuild question", "`y`: the last family is gone, so the kernel rebuild is offered.");
        s.type("n");
        finish(s);
    }
}

// On a new board's adapter type: F2, the Gridlet (ISA) entry, Enter.
void choose_gridlet(Session &s)
{
    press(s, Key::Down);
    press(s, Key::F2);
    press(s, Key::Down, 7);
    press(s, Key::Enter);
    expect(s, "Adapter Type:  Nurv_Gridlet_(ISA)");
}

// The other line screens, the module screen and the ID selection, each from
// a configuration of its own; the runs are abandoned.
void other_vexainst_screens(Page &page)
{
    {
        Session s(vexa_root("kz-basic", EMPTY), {"vexainst", "-e", "-i"});
        expect(s, BOARD);
        press(s, Key::F5);
        expect(s, "Basic Configuration");
        page.shot(s, "K/Z line screen (Basic)", "F5 on the board screen of a new K/Z board (Basic).");
    }
    {
        Session s(vexa_root("vexz", VEXZ), {"vexainst", "-e", "-i"});
        expect(s, BOARD);
        press(s, Key::F5);
        expect(s, "VEX/Z Line Configuration");
        page.shot(s, "VEX/Z line screen", "A VEX/Z (EISA) board installed the Custom way.");
        press(s, Key::F5);
        expect(s, "Configuration of Line: 1");
        page.shot(s, "Concentrator screen with EBI modules", "F5 on the VEX/Z line screen.");
    }
    for (bool custom : {false, true}) {
        Session s(vexa_root(custom ? "gridlet-custom" : "gridlet-basic", EMPTY), {"vexainst", "-e", "-i"});
        expect(s, BOARD);
        choose_gridlet(s);
        if (custom) {
            press(s, Key::Down, 4);  // I/O, memory, TTY ID, method
            type(s, " ");
            expect(s, "Installation Method:  Custom");
        }
        press(s, Key::F5);
        if (custom) {
            expect(s, "Gridlet Line Configuration");
            page.shot(s, "Gridlet line screen (Custom)", "The same board with Custom as its installation method.");
        } else {
            expect(s, "Basic Configuration");
            page.shot(
                s, "Gridlet line screen (Basic)", "A Gridlet (ISA) board chosen with F2, installed the Basic way.");
        }
    }
    {
        Session s(vexa_root("zvm", EMPTY), {"vexainst", "-e", "-i"});
        expect(s, BOARD);
        press(s, Key::Down);
        press(s, Key::F2);
        press(s, Key::Down, 2);
        press(s, Key::Enter);
        press(s, Key::F5);
        expect(s, "Module Configuration");
        page.shot(s, "Module screen", "A Zvm (ISA) board: its PORTS modules.");
    }
    {
        Session s(vexa_root("ids", sample("vexaconf")), {"vexainst", "-e"});
        expect(s, BOARD);
        press(s, Key::F5);
        expect(s, "K/Z Line Configuration");
        press(s, Key::F6);
        expect(s, "ID Selection");
        page.shot(s, "Port ID selection", "`vexainst -e` (IDs by hand): F6 on the line screen.");
    }
}

void pmczzinst_screens(Page &page)
{
    page.heading("pmczzinst");
    {
        Options o = root("pmczzinst");
        write_upper(o.state_dir, "/etc/nurv/pczz/pczzconf", sample("pczzconf"));
        Session s(o, {"pmczzinst", "-p", "-i"});
        expect(s, BOARD);
        page.shot(s, "Board form", "`pmczzinst -p -i` with `data/samples/pczzconf`: one page per board.");
        press(s, Key::F4);
        expect(s, DIAGRAM_PROMPT);
        page.shot(s, "Board setting diagram", "F4 on the board form.");
        type(s, " ");
        press(s, Key::F3);
        press(s, Key::F5);
        expect(s, "Nscreen/Altpin");
        page.shot(s, "Second screen", "F3 to the last board's page, then F5.");
        type(s, " ");  // no multiplexer
        press(s, Key::F5);
        expect(s, "NPA stub driver configuration completed.", 60000);
        expect(s, "Please press any key to continue: ");
        page.shot(s, "Installation window", "F5 (ConfigKernel) with NurvScreen set to No: the npa stub driver first.");
        s.type(" ");
        expect(s, REBUILD, 60000);
        page.shot(s, "Installation window: the rebuild question", "Any key: the pczz driver is installed.");
        s.type("n");
        finish(s);
    }
    {
        Session s(root("sibling"), {"vexainst", "-r"});
        expect(s, BOARD);
        page.shot(
            s, "A sibling family", "`vexainst -r`: `/etc/nurv/install.xx -i -r` runs this form for the 4k/8k boards.");
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: screens_page FILE\n";
        return 2;
    }
    if (!is_root()) {
        std::cerr << "screens_page: runs the programs in emulated roots (needs root)\n";
        return 77;
    }
    std::ostringstream text;
    text << "# Screens\n\n"
            "Every screen of `vexainst`, `pmczzinst` and `vexarmv` as an 80x24 terminal\n"
            "(`TERM=xterm`) shows it, text only. The pictures are read back from real\n"
            "runs of the installed programs in fresh emulated roots; `ctest -R docs.screens`\n"
            "fails when a screen changes. Do not edit this file: regenerate it with\n"
            "`bash scripts/screens.sh`.\n";
    Page page(text);
    try {
        vexainst_and_vexarmv(page);
        other_vexainst_screens(page);
        pmczzinst_screens(page);
    } catch (const std::exception &e) {
        std::cerr << "screens_page: " << e.what() << "\n";
        return 1;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    out << text.str();
    out.close();
    if (!out) {
        std::cerr << "screens_page: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
