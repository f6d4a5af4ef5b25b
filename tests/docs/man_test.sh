#!/bin/bash
# The manual pages render without a single warning, carry the sections a
# reader looks for, and name every option letter the program accepts.
#   man_test.sh SOURCE_DIR
set -u
src=${1:?usage: man_test.sh SOURCE_DIR}
fails=0
bad() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

# The option string a program hands to getopt, read from its source.
optstring() {
    grep -ho 'getopt(argc, argv, "[^"]*")' "$@" | sed 's/.*"\(.*\)".*/\1/' | head -1
}

check_page() { # PAGE OPTSTRING
    local page=$1 opts=$2 warn text synopsis sect c
    [ -f "$page" ] || { bad "$page: missing"; return; }
    warn=$(LC_ALL=C.UTF-8 groff -ww -z -man -Tutf8 "$page" 2>&1)
    [ -z "$warn" ] || bad "$page: groff warns:
$warn"
    text=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
    for sect in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
        grep -qx "$sect" <<<"$text" || bad "$page: no $sect section"
    done
    synopsis=$(sed -n '/^SYNOPSIS$/,/^DESCRIPTION$/p' <<<"$text")
    [ -n "$opts" ] || bad "$page: no option string found in the program's source"
    for c in $(grep -o . <<<"$opts"); do
        grep -q -- "-$c" <<<"$synopsis" || bad "$page: option -$c missing from the synopsis"
        grep -Eq "^       -$c( |$)" <<<"$text" || bad "$page: option -$c not described under OPTIONS"
    done
}

check_page "$src/docs/man/vexainst.8" "$(optstring "$src"/src/vexainst/vexainst.cpp)"
check_page "$src/docs/man/pmczzinst.8" "$(optstring "$src"/src/pmczzinst/*.cpp)"
check_page "$src/docs/man/vexarmv.8" "$(optstring "$src"/src/vexarmv/vexarmv.cpp)"

[ $fails = 0 ] && echo "manual pages: all checks passed"
exit $((fails > 0))
