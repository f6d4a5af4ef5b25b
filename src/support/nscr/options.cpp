/*
 * Runs a three-field curses form for the screen multiplexer: whether to install it, how many
 * devices, and the altpin setting. read_nscr_texts seeds the fields from the install and count
 * files and the caller's altpin value. The key table sends each key to an OptionsScreen handler,
 * and run_screen dispatches until a handler returns something other than Stay. Space cycles a
 * field through its fixed choice list, and the device-count field is active only while the install
 * answer is not 'No '. Accepting writes both files through write_nscr_texts and turns the texts
 * back into the caller's NscrChoice.
 */
#include "support/nscr/options.h"
#include "support/shell.h"

#include <cstdio>
#include <cstdlib>

#include "support/attribs.h"
#include "support/ui/form_screen.h"
#include "support/ui/keys.h"
#include "support/ui/legend.h"
#include "support/ui/pager.h"

const char NSCR_LEGEND_UPPER[] = "                                                                                ";
const char NSCR_LEGEND_LOWER[] = " Space=NextChoice  ArrowKeys=NextField  F1=Help  F4=PrevScreen  F5=ConfigKernel ";

namespace {
const char *const install_choices[] = {"Yes", "No ", nullptr};
const char *const count_choices[] = {"8", "16", "32", "64", "96", "128", "160", "192", "224", "256", nullptr};
const char *const altpin_choices[] = {"Off", "On ", nullptr};

// The non-blank characters of a small file; false when it cannot be read.
bool read_word(const char *path, std::string &out)
{
    out.clear();
    FILE *f = fopen(path, "r");
    if (!f)
        return false;
    int c;
    // At most 64 characters are kept, and spaces, tabs and line ends are dropped wherever they
    // appear, so ' 1 6\n' reads as '16'; an empty file still gives true with an empty word.
    while ((c = fgetc(f)) != EOF && out.size() < 64)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            out += static_cast<char>(c);
    fclose(f);
    return true;
}

std::string trim(const std::string &s)
{
    // Only spaces are stripped, at both ends, so '16 ' and ' 16' both give '16'; an empty or
    // all-space string gives empty.
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string next_choice(NscrList list, const std::string &text)
{
    // Choices are compared trimmed, and the one after the match is returned, wrapping to the
    // first: '16' gives '32', '256' gives '8', 'No ' gives 'Yes'. Text not found in the list also
    // gives the first choice.
    for (int i = 0; list[i]; i++)
        if (trim(list[i]) == trim(text))
            return list[i + 1] ? list[i + 1] : list[0];
    return list[0];
}

enum { K_LABEL, K_INSTALL, K_DEVICES, K_ALTPIN };
// Attached to each form field: which question the field answers (K_LABEL for plain labels) and the
// list that Space cycles through.
struct Info {
    int kind = K_LABEL;
    NscrList list = nullptr;
};

using ui::Outcome;

class OptionsScreen {
public:
    OptionsScreen(NscrChoice &choice, const NscrFiles &files) : choice_(choice), files_(files) { }
    void build(const char *who);

    Outcome leave_field(int key);
    Outcome next(int key);
    Outcome help(int key);
    Outcome back(int key);
    Outcome quit(int key);
    Outcome accept(int key);
    void show_legend() const { ui::show_legend(NSCR_LEGEND_UPPER, NSCR_LEGEND_LOWER); }
    void refresh() { s_.refresh(); }
    WINDOW *key_window() const { return s_.win(); }

private:
    FIELD *field(int kind) const
    {
        return s_.find_if([kind](const Info &in) { return in.kind == kind; });
    }
    // The device count is asked only when the multiplexer is installed.
    void activation();

    NscrChoice &choice_;
    NscrFiles files_;
    ui::FormScreen<Info> s_;
};

// Arrow keys move between fields, Space cycles, F1 shows help, F4 goes back, the quit keys abort
// and F5 or F6 accept; each handler's Outcome decides whether the screen keeps running.
const ui::Binding<OptionsScreen> option_keys[] = {
    {ui::NAV_KEYS, &OptionsScreen::leave_field},
    {{' '}, &OptionsScreen::next},
    {{KEY_F(1)}, &OptionsScreen::help},
    {{KEY_F(4)}, &OptionsScreen::back},
    {ui::QUIT_KEYS, &OptionsScreen::quit},
    {{KEY_F(5), KEY_F(6)}, &OptionsScreen::accept},
};

void OptionsScreen::build(const char *who)
{
    s_.fatal.who = who;
    if (!s_.open(LINES - 6, COLS - 14, 5, 7, " Nscreen/Altpin "))
        fatal_exit("Error return from newwin in NscrConf.", who);
    NscrTexts t = read_nscr_texts(files_, choice_.altpin);
    attr_t label = color_attr(A_NORMAL, COLOR_GREEN, COLOR_BLACK);
    s_.label(1, 4, "Do you wish to install NurvScreen?", label);
    FIELD *first = s_.value(1, 40, 3, t.install, {K_INSTALL, install_choices});
    s_.label(3, 9, "Number of NurvScreen devices:", label);
    s_.value(3, 40, 3, t.devices, {K_DEVICES, count_choices});
    s_.label(6, 4, "Altpin setting:", label);
    s_.value(6, 21, 3, t.altpin, {K_ALTPIN, altpin_choices});
    // The install field is posted as the current one; activation then runs once so that a stored
    // 'No ' starts with the count field inactive.
    s_.post(first);
    activation();
}

void OptionsScreen::activation()
{
    FIELD *count = field(K_DEVICES);
    // Any install text other than exactly 'No ' makes the count field active; an inactive form
    // field is skipped when moving between fields.
    if (s_.text(field(K_INSTALL)) != "No ")
        field_opts_on(count, O_ACTIVE);
    else
        field_opts_off(count, O_ACTIVE);
}

Outcome OptionsScreen::leave_field(int key)
{
    // Checked before the move, on leaving the install field as well as on Space, so the move skips
    // or reaches the count field according to the current answer.
    if (s_.info(s_.current()).kind == K_INSTALL)
        activation();
    s_.move(key);
    return Outcome::Stay;
}

Outcome OptionsScreen::next(int)
{
    FIELD *f = s_.current();
    const Info &in = s_.info(f);
    s_.set(f, next_choice(in.list, s_.text(f)));
    if (in.kind == K_INSTALL)
        activation();
    return Outcome::Stay;
}

Outcome OptionsScreen::help(int)
{
    int kind = s_.info(s_.current()).kind;
    // The help page follows the current field's kind; any field that is neither install nor count
    // gets the altpin page.
    help_page(kind == K_INSTALL ? "/etc/nurv/text/info/nscr_info1"
            : kind == K_DEVICES ? "/etc/nurv/text/info/nscr_info2"
                                : "/etc/nurv/text/info/altpin_info");
    return Outcome::Stay;
}

Outcome OptionsScreen::back(int)
{
    s_.close();
    return Outcome::Back;
}

Outcome OptionsScreen::quit(int)
{
    s_.close();
    return Outcome::Abort;
}

Outcome OptionsScreen::accept(int)
{
    // The count text is trimmed so a short choice such as '8' is saved without padding; install
    // and altpin are passed as the fields show them.
    choice_ = write_nscr_texts(
        {s_.text(field(K_INSTALL)), trim(s_.text(field(K_DEVICES))), s_.text(field(K_ALTPIN))}, files_);
    s_.close();
    return Outcome::Done;
}
}  // namespace

NscrList nscr_install_choices() { return install_choices; }
NscrList nscr_count_choices() { return count_choices; }
NscrList nscr_altpin_choices() { return altpin_choices; }

NscrTexts read_nscr_texts(const NscrFiles &files, int altpin)
{
    NscrTexts t;
    std::string w;
    // A short install word is padded to the field width of three, so a stored 'No' shows as 'No ';
    // an unreadable file gives 'Yes'.
    if (read_word(files.install, w))
        t.install = w.size() < 3 ? w + std::string(3 - w.size(), ' ') : w;
    else
        t.install = "Yes";
    // A count that cannot be read, or whose atoi is 0 (empty, '0', or text with no leading
    // digits), falls back to '32'; any other value is shown as read, even one outside the choice
    // list.
    t.devices = read_word(files.count, w) && atoi(w.c_str()) != 0 ? w : "32";
    // Any nonzero altpin shows as 'On '.
    t.altpin = altpin ? "On " : "Off";
    return t;
}

NscrChoice write_nscr_texts(const NscrTexts &t, const NscrFiles &files)
{
    NscrChoice c;
    // Only the exact text 'Yes' means install; altpin is off only for 'Off' after trimming, so any
    // other altpin text counts as on.
    c.install = t.install == "Yes";
    c.devices = atoi(t.devices.c_str());
    c.altpin = trim(t.altpin) == "Off" ? 0 : 1;
    // The install file gets the text as shown, padding included, and the count file gets the atoi
    // value in decimal; altpin is only returned, not stored here.
    write_atomic(files.install, [&t](FILE *f) { return fputs(t.install.c_str(), f) >= 0; });
    write_atomic(files.count, [&c](FILE *f) { return fprintf(f, "%d", c.devices) > 0; });
    return c;
}

ui::Outcome nscr_options_screen(NscrChoice &choice, const NscrFiles &files, const char *who)
{
    OptionsScreen s(choice, files);
    s.build(who);
    return ui::run_screen<OptionsScreen>(s, option_keys);
}
