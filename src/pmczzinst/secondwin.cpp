/*
 * Runs the second screen as a curses form. build lays out labels and choice fields, each tagged
 * with an Info kind; run_screen then dispatches keys through second_keys to the handlers until one
 * returns Abort or Done. The install field decides whether the device-count field is active, and
 * this is rechecked whenever the install field changes or is left. F5 writes the texts back and
 * replaces the caller's choice; Esc writes the abort marker.
 */
#include "pmczzinst/secondwin.h"

#include <string>

#include "support/attribs.h"
#include "support/common.h"
#include "support/shell.h"
#include "support/terminal.h"
#include "support/ui/form_screen.h"
#include "support/ui/keys.h"
#include "support/ui/legend.h"
#include "support/ui/pager.h"

const char PM_SECOND_LEGEND[] = " F1=Help                                                        F5=ConfigKernel ";

namespace {
const char UPPER[] = " Space=NextChoice                ArrowKey=NextField                 <ESC>=Abort ";
const char POPUP[] = " ArrowKeys=Select                      <ENTER>=Accept                    Q=Quit ";
const NscrFiles FILES = {"/etc/nurv/nscr/nscrinstall", "/etc/nurv/nscr/nscrno"};

enum { K_LABEL, K_INSTALL, K_DEVICES, K_ALTPIN };
struct Info {
    int kind = K_LABEL;
    ui::List list = nullptr;
};

using ui::Outcome;

class Second {
public:
    Second(NscrChoice &choice, bool show_altpin) : choice_(choice), show_altpin_(show_altpin) { }
    void build();

    Outcome next_field(int key);
    Outcome next_choice(int key);
    Outcome help(int key);
    Outcome quit(int key);
    Outcome accept(int key);
    void show_legend() const { ui::show_legend(UPPER, PM_SECOND_LEGEND); }
    void refresh() { s_.refresh(); }
    WINDOW *key_window() const { return s_.win(); }

private:
    // The kind tag is the only way fields are told apart; each kind is used once.
    FIELD *field(int kind) const
    {
        return s_.find_if([kind](const Info &in) { return in.kind == kind; });
    }
    // The device count is asked only when the multiplexer is installed.
    void activation();

    NscrChoice &choice_;
    bool show_altpin_;
    ui::FormScreen<Info> s_;
};

const ui::Binding<Second> second_keys[] = {
    {{'\r', '\n', KEY_ENTER, KEY_DOWN, KEY_UP}, &Second::next_field},
    {{' '}, &Second::next_choice},
    {{KEY_F(1)}, &Second::help},
    {{ui::ESC}, &Second::quit},
    {{KEY_F(5)}, &Second::accept},
};

void Second::build()
{
    // Set before open so a failing window reports this message.
    s_.fatal = {"Error return from newwin in SecondWin().", "Error return from newwin in SecondWin().", program_name()};
    if (!s_.open(LINES - 8, COLS - 14, 5, 7, " Nscreen/Altpin "))
        fatal_exit("Error return from newwin in SecondWin().", program_name());
    NscrTexts t = read_nscr_texts(FILES, choice_.altpin);
    attr_t label = color_attr(A_NORMAL, COLOR_GREEN, COLOR_BLACK);
    s_.label(1, 4, "Do you wish to install NurvScreen?", label);
    // The install field is posted as the current field.
    FIELD *first = s_.value(1, 40, 3, t.install, {K_INSTALL, nscr_install_choices()});
    s_.label(3, 9, "Number of NurvScreen devices:", label);
    s_.value(3, 40, 3, t.devices, {K_DEVICES, nscr_count_choices()});
    if (show_altpin_) {
        s_.label(6, 4, "Altpin setting:", label);
        s_.value(6, 21, 3, t.altpin, {K_ALTPIN, nscr_altpin_choices()});
    }
    s_.post(first);
    // Run after posting, so the count field's state matches the text loaded from the files.
    activation();
}

void Second::activation()
{
    FIELD *count = field(K_DEVICES);
    // Any install text other than "No ", padded to three, makes the count field active.
    if (s_.text(field(K_INSTALL)) != "No ")
        field_opts_on(count, O_ACTIVE);
    else
        field_opts_off(count, O_ACTIVE);
}

Outcome Second::next_field(int key)
{
    // Rechecked when leaving the install field, since typing may have changed it.
    if (s_.info(s_.current()).kind == K_INSTALL)
        activation();
    if (!s_.move(key))
        beep();
    return Outcome::Stay;
}

Outcome Second::next_choice(int)
{
    // The field is taken before the choice changes, so its kind is the one that was changed.
    FIELD *f = s_.current();
    if (form_driver(s_.form, REQ_NEXT_CHOICE) != E_OK)
        beep();
    if (s_.info(f).kind == K_INSTALL)
        activation();
    return Outcome::Stay;
}

Outcome Second::help(int)
{
    int kind = s_.info(s_.current()).kind;
    if (kind == K_INSTALL) {
        scr2win("/etc/nurv/text/info/nscr_info1");
    } else if (kind == K_DEVICES) {
        scr2win("/etc/nurv/text/info/nscr_info2");
    } else {
        ui::show_legend(UPPER, POPUP);
        help_page("/etc/nurv/text/info/altpin_info");
        ui::legend_invalidate();
    }
    return Outcome::Stay;
}

Outcome Second::quit(int)
{
    // The marker is written before the window closes.
    sh("echo TRUE > /etc/nurv/vexa/ABORT");
    s_.close();
    return Outcome::Abort;
}

Outcome Second::accept(int)
{
    // Leading blanks go too, and an all-blank field becomes empty.
    std::string devices = s_.trimmed(field(K_DEVICES));
    size_t b = devices.find_first_not_of(' ');
    devices = b == std::string::npos ? "" : devices.substr(b);
    // Without its field the altpin value stays what it was.
    std::string altpin = show_altpin_ ? s_.text(field(K_ALTPIN)) : (choice_.altpin ? "On " : "Off");
    // choice_ is replaced by what write_nscr_texts returns from the three texts.
    choice_ = write_nscr_texts({s_.text(field(K_INSTALL)), devices, altpin}, FILES);
    s_.close();
    return Outcome::Done;
}
}  // namespace

// true only when F5 ended the screen.
bool SecondWin(NscrChoice &choice, bool show_altpin)
{
    Second s(choice, show_altpin);
    s.build();
    return ui::run_screen<Second>(s, second_keys) == Outcome::Done;
}
