// The two key-legend rows at the bottom of every dialogue screen.
#include "support/nscr/options.h"
#include "support/ui/legend.h"
#include "vexainst/dialogue.h"

namespace {
// Eighty blanks, the width of every legend row: screens with no key hints on the upper row use it
// there, and the Blank legend uses it for both rows.
const char BLANK80[] = "                                                                                ";
const char BOARD_UP[] = " Space=NextChoice                ArrowKeys=NextField                <ESC>=Abort ";
const char SCREEN_UP[] = " Space=NextChoice                                           ArrowKeys=NextField ";

// Pairs one Legend value with the text of its upper and lower row.
struct Rows {
    Legend kind;
    const char *upper, *lower;
};
// Searched in order by kind. The entry at index 9 must stay the Blank one, because find falls back
// to rows[9]; reordering the table would change that fallback.
const Rows rows[] = {
    {Legend::BoardLast, BOARD_UP, " F1=Help            F2=Choices             F4=ShowBoard             F5=Continue "},
    {Legend::BoardMore, BOARD_UP, " F1=Help      F2=Choices       F3=NextBoard       F4=ShowBoard      F5=Continue "},
    {Legend::Options, NSCR_LEGEND_UPPER, NSCR_LEGEND_LOWER},
    {Legend::LineOrModule, SCREEN_UP,
        " F1=Help             F2=Choice             F4=PrevScreen            F5=Continue "},
    {Legend::LineOrModuleNoF5, SCREEN_UP,
        " F1=Help             F2=Choice             F4=PrevScreen                        "},
    {Legend::LineMore, SCREEN_UP, " F1=Help      F2=Choice       F3=Nextline       F4=PrevScreen       F5=Continue "},
    {Legend::IdSelect, SCREEN_UP, " F1=Help       F2=Choice       F4=PrevScreen      F5=Continue       F6=SelectID "},
    {Legend::IdSelectNoF5, SCREEN_UP,
        " F1=Help       F2=Choice             F4=PrevScreen                 F6=SelectID "},
    {Legend::IdSelectMore, SCREEN_UP,
        " F1=Help   F2=Choice    F3=Nextline   F4=PrevScreen   F5=Continue   F6=SelectID "},
    {Legend::Blank, BLANK80, BLANK80},
    {Legend::IdSelection, BLANK80, " Space=NextChoice     ArrowKeys=NextField     F1=Help     F2=Choices     Q=Quit "},
    {Legend::PickList, BLANK80, " ArrowKeys=Select                    <ENTER>=Accept                     Q=Quit "},
};

// Gives the first entry whose kind matches. A kind with no entry gets the blank rows, so an
// unlisted legend clears the two rows instead of failing.
const Rows &find(Legend kind)
{
    for (const Rows &r : rows)
        if (r.kind == kind)
            return r;
    return rows[9];  // blank
}

}  // namespace

const char *legend_upper(Legend kind) { return find(kind).upper; }

const char *legend_lower(Legend kind) { return find(kind).lower; }

// Forwards to the shared legend code, so the dialogue's screens and the help pager agree on when
// the rows must be redrawn.
void legend_invalidate() { ui::legend_invalidate(); }

// Looks up the two texts and hands them to ui::show_legend, which writes them.
void show_legend(Legend kind)
{
    const Rows &r = find(kind);
    ui::show_legend(r.upper, r.lower);
}
