/*
 * Runs the board configuration form: one page per board record in the pm list, each with count,
 * current-board, type, I/O and memory fields, plus read-only device-range fields. run_board_form
 * makes sure a board exists, opens the screen, builds the pages and hands keys to BoardForm
 * through form_keys until finish returns Done. Edits reach the records only through save, which
 * apply_count calls before it adds boards and which callers reach through save_board_form.
 * Changing the count rebuilds every page from the records. One form object serves the whole run
 * and is shared with the free functions at the end.
 */
#include "pmczzinst/boardform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "diagrams/painter.h"
#include "pmczzinst/addrcheck.h"
#include "pmczzinst/pmczz.h"
#include "pmczzinst/pmczzparse.h"
#include "pmczzinst/secondwin.h"
#include "support/common.h"
#include "support/shell.h"
#include "support/terminal.h"
#include "support/ui/form_screen.h"
#include "support/ui/keys.h"
#include "support/ui/legend.h"
#include "support/ui/pager.h"
#include "support/ui/popup.h"

namespace {
// Field positions on a page; they decide what a key does.
enum Kind {
    // Each field's Info stores one of these, and the key handlers act on kind() rather than on
    // field pointers; K_RANGE marks the inactive port-range fields.
    K_LABEL = 0,
    K_COUNT = 2,
    K_BOARD = 4,
    K_TYPE = 6,
    K_IO = 8,
    K_MEM = 10,
    K_RANGE = 12,
};

// show_legend picks LOWER_ONE for one board, LOWER_LAST on the last page and LOWER_MORE otherwise,
// matching the F3 and F5 bindings.
const char UPPER[] = " Space=NextChoice                ArrowKey=NextField                 <ESC>=Abort ";
const char LOWER_ONE[] = " F1=Help             F2=Choices            F4=ShowBoard             F5=Continue ";
const char LOWER_LAST[] = " F1=Help       F2=Choices      F3=NextBoard      F4=ShowBoard       F5=Continue ";
const char LOWER_MORE[] = " F1=Help             F2=Choices            F3=NextBoard             F4=ShowBoard";
const char POPUP[] = " ArrowKeys=Select                      <ENTER>=Accept                    Q=Quit ";

using ui::List;

// A choice list as the form's fields take it: null-terminated, kept for
// the whole run.
List listed(std::span<const char *const> texts)
{
    // The cache is keyed by the array's address, so each source array is copied and
    // null-terminated once. The pointers handed out stay valid because a filled vector is never
    // touched again.
    static std::map<const void *, std::vector<const char *>> lists;
    std::vector<const char *> &l = lists[texts.data()];
    if (l.empty()) {
        l.assign(texts.begin(), texts.end());
        l.push_back(nullptr);
    }
    return l.data();
}

List memory_list(PmMemList m)
{
    // The strings are kept beside their c_str pointers so those pointers stay valid.
    // PmMemList::None gives nullptr, which means the field has no choice list.
    static std::map<PmMemList, std::pair<std::vector<std::string>, std::vector<const char *>>> lists;
    if (m == PmMemList::None)
        return nullptr;
    auto &l = lists[m];
    if (l.second.empty()) {
        l.first = pm_memory_list(m);
        for (const std::string &s : l.first)
            l.second.push_back(s.c_str());
        l.second.push_back(nullptr);
    }
    return l.second.data();
}

List numbers(int n)
{
    static const char *const all[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static std::map<int, std::vector<const char *>> lists;
    std::vector<const char *> &l = lists[n];
    if (l.empty()) {
        // The list is capped at nine: n = 4 gives "1" to "4" and then the terminator, and n = 0
        // gives only the terminator.
        l.assign(all, all + std::min(n, 9));
        l.push_back(nullptr);
    }
    return l.data();
}

// A null list holds nothing, so in_list returns false for it and list_size returns 0.
bool in_list(List list, const std::string &text)
{
    for (int i = 0; list && list[i]; i++)
        if (text == list[i])
            return true;
    return false;
}

int list_size(List list)
{
    int n = 0;
    while (list && list[n])
        n++;
    return n;
}

struct Info {
    int kind = K_LABEL;
    int page = 0;
    List list = nullptr;
};

// The field handles of one page; tty through print_modem are display-only and filled by
// apply_type.
struct Page {
    FIELD *count, *board_label, *board, *type, *io_label, *io, *mem_label, *mem;
    FIELD *tty, *modem, *print, *print_modem;
};

using ui::Outcome;

class BoardForm {
public:
    void init(const PmFlags &flags, const PmFamily &family)
    {
        flags_ = flags;
        family_ = &family;
    }
    void open();
    // Rebuilds every page from the records; the cursor to the first page.
    void rebuild();
    void save();
    int boards() const { return static_cast<int>(pages_.size()); }
    void hide() { s_.hide(); }

    Outcome next_choice(int key);
    Outcome leave_field(int key);
    Outcome down(int key);
    Outcome up(int key);
    Outcome home(int key);
    Outcome abort(int key);
    Outcome help(int key);
    Outcome choices(int key);
    Outcome next_board(int key);
    Outcome show_board(int key);
    Outcome finish(int key);

    // Also true when the count field has been typed above 1 before it is applied, so F3 is already
    // offered then.
    bool several() const { return boards() > 1 || atoi(s_.trimmed(page_field(K_COUNT)).c_str()) > 1; }
    bool last_page() const { return page() == boards() - 1; }
    void show_legend() const { ui::show_legend(UPPER, !several() ? LOWER_ONE : last_page() ? LOWER_LAST : LOWER_MORE); }
    void refresh() { s_.refresh(); }
    WINDOW *key_window() const { return s_.win(); }

private:
    void build_page(int p, PmRecord *b);
    // Page 0 when no form is posted.
    int page() const { return s_.form ? form_page(s_.form) : 0; }
    int kind() const { return s_.info(s_.current()).kind; }
    FIELD *page_field(int kind) const { return field_of(page(), kind); }
    FIELD *field_of(int p, int kind) const;
    // What the page's type shows, and the memory list it takes.
    void apply_type(int p, bool coerce);
    void apply_count();
    bool io_shown(int p) const { return field_opts(pages_[p].io) & O_VISIBLE; }
    // Checks when the cursor leaves the current field; false holds it.
    bool field_check();
    // Beeps and warns for every other board on the same port; false then.
    bool unique_io(int p);
    // The field after the count on page P.
    void go_page(int p);

    PmFlags flags_;
    const PmFamily *family_ = nullptr;
    ui::FormScreen<Info> s_;
    std::vector<Page> pages_;
    bool first_build_ = true;
};

// It is allocated with new and never deleted, and it is reached both by the key table and by the
// free functions at the end.
BoardForm &form = *new BoardForm;  // lives for the whole run

// next_board and finish carry a third member, several and last_page, matching the legend that
// offers F3 only for several boards and F5 only on the last page.
const ui::Binding<BoardForm> form_keys[] = {
    {{' '}, &BoardForm::next_choice},
    {{'\t', '\r', '\n', KEY_ENTER}, &BoardForm::leave_field},
    {{KEY_DOWN}, &BoardForm::down},
    {{KEY_UP}, &BoardForm::up},
    {{KEY_HOME}, &BoardForm::home},
    {ui::QUIT_KEYS, &BoardForm::abort},
    {{KEY_F(1)}, &BoardForm::help},
    {{KEY_F(2)}, &BoardForm::choices},
    {{KEY_F(3), KEY_NPAGE, 6}, &BoardForm::next_board, &BoardForm::several},
    {{KEY_F(4)}, &BoardForm::show_board},
    {{KEY_F(5)}, &BoardForm::finish, &BoardForm::last_page},
};

// Labels and range fields have no help file, so F1 does nothing on them.
const char *help_file(const PmFamily &family, int kind)
{
    switch (kind) {
    case K_COUNT:
        return "/etc/nurv/text/info/pmczz_tbrd";
    case K_BOARD:
        return "/etc/nurv/text/info/pmczz_cbrd";
    case K_TYPE:
        return "/etc/nurv/text/info/pmczz_brdtype";
    case K_IO:
        return "/etc/nurv/text/info/pmczz_ioaddr";
    case K_MEM:
        return family.memaddr_help;
    default:
        return nullptr;
    }
}

// Gives the letter of a board's last port: 16 ports run a to p, so 16 gives "p". An unlisted count
// falls back to "a".
const char *last_letter(int ports)
{
    switch (ports) {
    case 2:
        return "b";
    case 4:
        return "d";
    case 8:
        return "h";
    case 16:
        return "p";
    case 24:
        return "x";
    case 32:
        return "ff";
    default:
        return "a";
    }
}

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// For example, prefix "tty", bc "1", "a" and "h" give "/dev/tty1a - /dev/tty1h".
std::string range(const char *prefix, const std::string &bc, const char *first, const std::string &last)
{
    char buf[96];
    snprintf(buf, sizeof buf, "/dev/%s%s%s - /dev/%s%s%s", prefix, bc.c_str(), first, prefix, bc.c_str(), last.c_str());
    return buf;
}

// Returns nullptr for a page outside the pages built or for a kind that has no field, such as
// K_LABEL.
FIELD *BoardForm::field_of(int p, int kind) const
{
    if (p < 0 || p >= boards())
        return nullptr;
    const Page &pg = pages_[p];
    switch (kind) {
    case K_COUNT:
        return pg.count;
    case K_BOARD:
        return pg.board;
    case K_TYPE:
        return pg.type;
    case K_IO:
        return pg.io;
    case K_MEM:
        return pg.mem;
    default:
        return nullptr;
    }
}

void BoardForm::open()
{
    s_.fatal = {"Create panel1 Failed.", "Create panel1 Failed.", nullptr};
    // The window is opened at row 5, column 4, and choices relies on those numbers to place its
    // popup.
    if (!s_.open(LINES - 8, COLS - 8, 5, 4, " Board Configuration "))
        fatal_exit("Create panel1 Failed.");
}

void BoardForm::build_page(int p, PmRecord *b)
{
    attr_t label = color_attr(A_NORMAL, COLOR_GREEN, COLOR_BLACK);
    // n counts all boards; it fills the count field and bounds the current-board choices, and at 1
    // the board field is hidden.
    int n = pm_count_boards();
    Page pg{};
    s_.label(0, 1, 39, "Total number of boards to be installed:", label, p > 0, {K_LABEL, p, nullptr});
    pg.count = s_.value(0, 42, 1, std::to_string(n), {K_COUNT, p, numbers(family_->max_boards)});
    pg.board_label = s_.label(2, 26, 14, "Current Board:", label, false, {K_LABEL, p, nullptr});
    pg.board = s_.value(2, 42, 1, std::to_string(p + 1), {K_BOARD, p, numbers(n)});
    const char *word = pm_word(b->type);
    const PmBoardType *t = pm_board_type(b->type);
    bool mc = false;
    // A page whose type is one of the family's MicroChannel words offers only those words as
    // choices.
    for (const char *w : family_->mc_types)
        mc = mc || (t && strcmp(w, t->word) == 0);
    s_.label(3, 29, 11, "Board Type:", label, false, {K_LABEL, p, nullptr});
    pg.type = s_.value(3, 42, 27, word, {K_TYPE, p, listed(mc ? family_->mc_types : family_->types)});
    pg.io_label = s_.label(4, 28, 12, "I/O Address:", label, false, {K_LABEL, p, nullptr});
    pg.io = s_.value(4, 42, 5, b->io_text ? b->io_text : "", {K_IO, p, listed(family_->io_list)});
    pg.mem_label = s_.label(5, 25, 15, "Memory Address:", label, false, {K_LABEL, p, nullptr});
    pg.mem = s_.value(5, 42, 8, b->mem_text ? b->mem_text : "", {K_MEM, p, nullptr});
    s_.label(9, 3, 23, "Asynchronous TTY Ports:", label, false, {K_LABEL, p, nullptr});
    pg.tty = s_.value(9, 30, 33, "", {K_RANGE, p, nullptr});
    s_.label(10, 7, 19, "With Modem Control:", label, false, {K_LABEL, p, nullptr});
    pg.modem = s_.value(10, 30, 33, "", {K_RANGE, p, nullptr});
    s_.label(11, 10, 16, "NurvPrint Ports:", label, false, {K_LABEL, p, nullptr});
    pg.print = s_.value(11, 30, 27, "", {K_RANGE, p, nullptr});
    s_.label(12, 7, 19, "With Modem Control:", label, false, {K_LABEL, p, nullptr});
    pg.print_modem = s_.value(12, 30, 27, "", {K_RANGE, p, nullptr});
    // These fields are made inactive so the cursor passes over them.
    for (FIELD *f : {pg.tty, pg.modem, pg.print, pg.print_modem})
        field_opts_off(f, O_ACTIVE);
    if (n == 1) {
        s_.visible(pg.board_label, false);
        s_.visible(pg.board, false);
    }
    pages_.push_back(pg);
    // Called after push_back because apply_type reads pages_[p]; coerce is false so a stored
    // memory text survives even when it is not on the type's list.
    apply_type(p, false);
}

void BoardForm::rebuild()
{
    // p counts only PM_BOARD records, so page p is the same record that pm_board(p) returns in
    // save.
    s_.clear_fields();
    pages_.clear();
    int p = 0;
    for (PmRecord *r = pm_head.next; r; r = r->next)
        if (r->kind == PM_BOARD)
            build_page(p++, r);
    first_build_ = false;
    // The cursor goes to the count field of the first page, or nowhere when there are no pages.
    s_.post(pages_.empty() ? nullptr : pages_[0].count);
}

void BoardForm::apply_type(int p, bool coerce)
{
    const Page &pg = pages_[p];
    std::string name = s_.trimmed(pg.type);
    const PmBoardType *t = pm_board_type(name.c_str());
    int ports = t ? t->ports : 0;
    // The print prefix of the file holds until the form is first rebuilt.
    const char *print = first_build_ && pm_prname() ? pm_prname() : family_->print_prefix;
    PmRanges r = pm_port_ranges(*family_, p + 1, ports, print);
    s_.set(pg.tty, r.tty);
    s_.set(pg.modem, r.modem);
    s_.set(pg.print, r.print);
    s_.set(pg.print_modem, r.print_modem);

    PmFields fields = t ? t->fields : PmFields::Both;
    // Both shows I/O and memory, NoMemory and McOnly show only I/O, and the other values show
    // neither. A MicroChannel run hides both, and the Mczz family hides memory.
    bool io = fields == PmFields::Both || fields == PmFields::NoMemory || fields == PmFields::McOnly;
    bool mem = fields == PmFields::Both;
    if (flags_.microchannel)
        io = mem = false;
    else if (family_->key == PmFamilyKey::Mczz)
        mem = false;
    // Sets "0x00" even when the memory field is hidden, so save stores it.
    if (fields == PmFields::McOnly || (family_->key == PmFamilyKey::Mczz && !flags_.microchannel))
        s_.set(pg.mem, "0x00");
    s_.visible(pg.io_label, io);
    s_.visible(pg.io, io);
    s_.visible(pg.mem_label, mem);
    s_.visible(pg.mem, mem);

    List list = t ? memory_list(t->memory) : nullptr;
    s_.set_list(pg.mem, list);
    // Only a type change (coerce) replaces a memory text that is not on the new type's list: with
    // "0x00" for MicroChannel, otherwise with "0x0D0000".
    if (coerce && list && !in_list(list, s_.trimmed(pg.mem)))
        s_.set(pg.mem, flags_.microchannel ? "0x00" : "0x0D0000");
}

void BoardForm::apply_count()
{
    int n = atoi(s_.trimmed(page_field(K_COUNT)).c_str());
    int have = boards();
    // Nothing happens for a count of zero or below or for an unchanged count. When boards are
    // added, save runs first so edits on the existing pages survive the rebuild from the records;
    // going from 2 to 4 adds two.
    if (n <= 0 || n == have)
        return;
    if (n > have) {
        save();
        if (addnode(*family_, n - have, flags_.microchannel) < 0)
            fatal_exit("addnode - Out of Memory", program_name());
    } else {
        pm_remove_last_boards(have - n);
    }
    // If removing boards left none, the old pages are not rebuilt.
    if (pm_count_boards() == 0)
        return;
    rebuild();
}

bool BoardForm::unique_io(int p)
{
    std::string io = s_.trimmed(pages_[p].io);
    bool unique = true;
    for (int q = 0; q < boards(); q++)
        if (q != p && io_shown(q) && s_.trimmed(pages_[q].io) == io) {
            SameIoMsg(q, p, io.c_str());
            unique = false;
        }
    return unique;
}

bool BoardForm::field_check()
{
    // Only the I/O field can hold the cursor, on a port owned by another driver or one shared with
    // another board; the memory check only warns.
    int p = page();
    switch (kind()) {
    case K_COUNT:
        apply_count();
        break;
    case K_TYPE:
        apply_type(p, true);
        break;
    case K_IO: {
        std::string io = s_.trimmed(pages_[p].io);
        if (ChkIoAddr(*family_, io.c_str()))
            return false;
        return unique_io(p);
    }
    case K_MEM:
        ChkMemAddr(*family_, s_.trimmed(pages_[p].mem).c_str(), pm_mem_kind(s_.trimmed(pages_[p].type).c_str()));
        break;
    default:
        break;
    }
    return true;
}

void BoardForm::go_page(int p)
{
    const Page &pg = pages_[p];
    // Goes to the board field when it is active, otherwise to the type field.
    FIELD *to = field_opts(pg.board) & O_ACTIVE ? pg.board : pg.type;
    if (!s_.go(to))
        beep();
}

void BoardForm::save()
{
    // Page p writes record pm_board(p), and the loop stops at the first missing record. An unknown
    // type name, or an empty I/O or memory text, leaves the stored value as it was.
    for (int p = 0; p < boards(); p++) {
        PmRecord *b = pm_board(p);
        if (!b)
            break;
        std::string type = s_.trimmed(pages_[p].type);
        if (const PmBoardType *t = pm_board_type(type.c_str())) {
            b->type = static_cast<uint8_t>(t->code);
            b->type_given = true;
            b->ports = static_cast<uint8_t>(t->ports);
        }
        std::string io = s_.trimmed(pages_[p].io), mem = s_.trimmed(pages_[p].mem);
        if (!io.empty()) {
            pm_set_text(&b->io_text, io.c_str());
            // Base 0 lets strtol read the "0x" texts as hexadecimal.
            b->io = static_cast<int16_t>(strtol(io.c_str(), nullptr, 0));
        }
        if (!mem.empty()) {
            pm_set_text(&b->mem_text, mem.c_str());
            b->mem = static_cast<uint32_t>(strtoul(mem.c_str(), nullptr, 0));
        }
    }
}

Outcome BoardForm::next_choice(int)
{
    int k = kind();
    if (k == K_BOARD) {
        // Space on the board field cycles the pages: with three boards it goes from page index 2
        // to page 0.
        if (boards() > 1)
            go_page((page() + 1) % boards());
        return Outcome::Stay;
    }
    if (form_driver(s_.form, REQ_NEXT_CHOICE) != E_OK)
        beep();
    else if (k == K_TYPE)
        apply_type(page(), true);
    return Outcome::Stay;
}

Outcome BoardForm::leave_field(int)
{
    bool from_mem = kind() == K_MEM;
    int before = boards();
    // A changed count means rebuild has already put the cursor on the first page, so it is not
    // moved again.
    if (!field_check() || boards() != before)
        return Outcome::Stay;
    // From the memory field the count at the top of the page is passed over.
    if (!s_.move(KEY_DOWN) || (from_mem && !s_.move(KEY_DOWN)))
        beep();
    return Outcome::Stay;
}

Outcome BoardForm::down(int key)
{
    // Down from the memory field runs its check but never moves, and always beeps.
    if (kind() == K_MEM) {
        field_check();
        beep();
        return Outcome::Stay;
    }
    int before = boards();
    if (field_check() && boards() == before && !s_.move(key))
        beep();
    return Outcome::Stay;
}

Outcome BoardForm::up(int key)
{
    // Up from the count field only beeps.
    if (kind() == K_COUNT) {
        beep();
        return Outcome::Stay;
    }
    if (field_check() && !s_.move(key))
        beep();
    return Outcome::Stay;
}

Outcome BoardForm::home(int)
{
    if (form_driver(s_.form, REQ_FIRST_FIELD) != E_OK)
        beep();
    return Outcome::Stay;
}

Outcome BoardForm::abort(int)
{
    s_.hide();
    // TRUE is written to the abort file before leaving with status 1.
    sh("echo TRUE > /etc/nurv/vexa/ABORT");
    leave(1);
}

Outcome BoardForm::help(int)
{
    if (const char *file = help_file(*family_, kind()))
        scr2win(file);
    return Outcome::Stay;
}

Outcome BoardForm::choices(int)
{
    FIELD *f = s_.current();
    int k = kind();
    List list = s_.info(f).list;
    // The type's choices follow what the field holds now, so a MicroChannel type offers only
    // MicroChannel types.
    if (k == K_TYPE) {
        std::string now = s_.trimmed(f);
        bool mc = false;
        for (const char *w : family_->mc_types)
            mc = mc || now == w;
        list = listed(mc ? family_->mc_types : family_->types);
    }
    if (!list || !list[0]) {
        beep();
        return Outcome::Stay;
    }
    std::vector<std::string> texts;
    int current = -1;
    int width = 1;
    std::string now = s_.trimmed(f);
    for (int i = 0; list[i]; i++) {
        texts.emplace_back(list[i]);
        width = std::max(width, static_cast<int>(strlen(list[i])));
        if (now == list[i])
            current = i;
    }
    int rows, cols, frow, fcol, off, nbuf;
    field_info(f, &rows, &cols, &frow, &fcol, &off, &nbuf);
    // Screen position of the field: the window at 5,4, the form 2 inside.
    int y = 5 + 2 + frow, x = 4 + 2 + fcol;
    // The type popup opens to the left of its field, clear of it by the widest entry plus three;
    // the others open to the right. A type field at column 42 is at x = 48, and with a widest
    // entry of 20 the popup starts at 25.
    x = k == K_TYPE ? std::max(0, x - width - 3) : x + cols + 1;
    ui::show_legend(UPPER, POPUP);
    int i = ui::choice_popup(
        texts, std::min(list_size(list), 12), y, x, current, "Error return from newwin in Choices.", program_name());
    // A negative index means no choice was made, so the field keeps its text.
    if (i < 0)
        return Outcome::Stay;
    switch (k) {
    case K_COUNT:
        s_.set(f, list[i]);
        apply_count();
        break;
    case K_BOARD:
        if (i != page())
            go_page(i);
        break;
    case K_TYPE:
        s_.set(f, list[i]);
        apply_type(page(), true);
        break;
    default:
        s_.set(f, list[i]);
        break;
    }
    return Outcome::Stay;
}

Outcome BoardForm::next_board(int)
{
    int k = kind();
    if (k == K_COUNT) {
        int before = boards();
        apply_count();
        if (boards() != before) {
            // After a count change and rebuild, the cursor goes to the second page when there is
            // one.
            go_page(boards() > 1 ? 1 : 0);
            return Outcome::Stay;
        }
    } else if (k == K_TYPE) {
        apply_type(page(), true);
    }
    // Wraps from the last page back to the first.
    go_page((page() + 1) % boards());
    return Outcome::Stay;
}

Outcome BoardForm::show_board(int)
{
    // What the page shows now, typed or chosen, not yet saved.
    int p = page();
    // The diagram is drawn from the field texts, not from the records, so the switches reflect
    // unsaved edits.
    diagrams::show_pmczz_diagram(s_.trimmed(pages_[p].type), s_.trimmed(pages_[p].io), s_.trimmed(pages_[p].mem));
    return Outcome::Stay;
}

Outcome BoardForm::finish(int)
{
    int p = page();
    switch (kind()) {
    case K_COUNT: {
        int before = boards();
        apply_count();
        if (boards() != before)
            return Outcome::Stay;  // the form starts again on its first page
        break;
    }
    case K_IO:
        if (!unique_io(p))
            return Outcome::Stay;
        break;
    case K_TYPE:
        apply_type(p, true);
        break;
    default:
        break;
    }
    // The Mczz family skips this pairwise port test; otherwise the first clash found is reported
    // and the form stays open.
    if (family_->key != PmFamilyKey::Mczz) {
        for (int i = 0; i < boards(); i++)
            for (int j = i + 1; j < boards(); j++) {
                std::string a = s_.trimmed(pages_[i].io);
                if (io_shown(i) && io_shown(j) && a == s_.trimmed(pages_[j].io)) {
                    SameIoMsg(i, j, a.c_str());
                    return Outcome::Stay;
                }
            }
    }
    // Done ends run_screen, and run_board_form then returns true.
    return Outcome::Done;
}
}  // namespace

PmRanges pm_port_ranges(const PmFamily &family, int board, int ports, const char *print_prefix)
{
    PmRanges r;
    if (family.key == PmFamilyKey::Corv) {
        // Corv boards count from 0: board 2 with 16 ports gives "/dev/term/a010s -
        // /dev/term/a01fs". Any port count other than 16 ends at '7'.
        std::string bc(1, static_cast<char>('0' + board - 1));
        std::string last = ports == 16 ? "f" : "7";
        char buf[96];
        snprintf(buf, sizeof buf, "/dev/term/a0%s%ss - /dev/term/a0%s%ss", bc.c_str(), "0", bc.c_str(), last.c_str());
        r.tty = buf;
        snprintf(buf, sizeof buf, "/dev/term/a0%s%sm - /dev/term/a0%s%sm", bc.c_str(), "0", bc.c_str(), last.c_str());
        r.modem = buf;
        snprintf(buf, sizeof buf, "/dev/a0%s%ss - /dev/a0%s%ss", bc.c_str(), "0", bc.c_str(), last.c_str());
        r.print = buf;
        snprintf(buf, sizeof buf, "/dev/a0%s%sm - /dev/a0%s%sm", bc.c_str(), "0", bc.c_str(), last.c_str());
        r.print_modem = buf;
        return r;
    }
    // The board character is '0' plus the board number plus the family's offset; board 1 with
    // offset 0 gives '1'.
    std::string bc(1, static_cast<char>('0' + board + family.board_char_offset));
    std::string last = last_letter(ports);
    r.tty = range(family.tty_prefix, bc, "a", last);
    r.modem = range(family.tty_prefix, bc, "A", upper(last));
    // A print prefix passed in takes the place of the family's.
    r.print = range(print_prefix ? print_prefix : family.print_prefix, bc, "a", last);
    r.print_modem = range(family.print_modem_prefix, bc, "a", last);
    return r;
}

bool run_board_form(const PmFlags &flags, const PmFamily &family)
{
    form.init(flags, family);
    // addnode is asked for one board; if none results, the run ends with status 2.
    if (pm_count_boards() == 0)
        addnode(family, 1, flags.microchannel);  // an empty file still gets a page
    if (pm_count_boards() == 0)
        leave_with(
            (std::string(family.conf) + ": no board, and no ttyname record to add one in front of\n").c_str(), 2);
    form.open();
    form.rebuild();
    // True only when finish ended the screen with Done.
    return ui::run_screen<BoardForm>(form, form_keys) == Outcome::Done;
}

void hide_board_form() { form.hide(); }

// Writes the pages' current texts back into the board records.
void save_board_form() { form.save(); }

int board_form_boards() { return form.boards(); }
