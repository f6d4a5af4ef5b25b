# Helpers of the driver-tool tests. A test script runs on the host, where
# `phase NAME [launcher options]` starts the same script again inside a
# fresh emulated root as "SCRIPT --inside NAME"; the checks run there.
set -u
fails=0
PKG=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/pkg
BIN=/etc/conf/bin

bad() { echo "FAIL${where:+ [$where]}: $*" >&2; fails=$((fails + 1)); }
check_eq() { # WHAT GOT WANT
    [ "$2" = "$3" ] || bad "$1: got [$2], want [$3]"
}
check_grep() { # WHAT PATTERN TEXT
    grep -q -e "$2" <<<"$3" || bad "$1: no [$2] in [$3]"
}
check_file() { [ -f "$1" ] || bad "missing $1"; }
check_gone() { [ ! -e "$1" ] || bad "$1 still there"; }
check_same() { # FILE1 FILE2
    cmp -s "$1" "$2" || bad "$1 differs from $2"
}

# Runs CMD... capturing its status in $st, standard output in $out and
# standard error in $err.
run() {
    out=$("$@" 2>/tmp/run.err)
    st=$?
    err=$(cat /tmp/run.err)
}

# The lowest character major no device in the tables claims.
free_major() {
    cat /etc/conf/cf.d/mdevice /etc/conf/mdevice.d/* 2>/dev/null | awk '
        /^[$*#]/ || NF < 6 { next }
        { if (index($3, "c") == 0) next
          n = split($6, r, "-"); for (i = r[1]; i <= (n > 1 ? r[2] : r[1]); i++) used[i] = 1 }
        END { for (i = 1; used[i]; i++); print i }'
}

# A package directory with the given fixture files: SOURCE or SOURCE:NAME;
# the driver objects come from the driver package under /etc/nurv.
pkgdir() { # DIR FILE...
    local d=$1 f src dst
    shift
    rm -rf "$d" && mkdir -p "$d" || exit 1
    for f in "$@"; do
        src=${f%%:*} dst=${f#*:}
        case "$src" in
        Driver.o | stubDriver.o) src=/etc/nurv/vexa/$src ;;
        nscrDriver.o) src=/etc/nurv/nscr/$src ;;
        *) src=$PKG/$src ;;
        esac
        cp "$src" "$d/$dst" || exit 1
    done
}

# Installs the vexa package of the fixture (old form) and the header it needs.
install_vexa() {
    pkgdir /tmp/vexapkg Space.c Master System Driver.o
    (cd /tmp/vexapkg && $BIN/idinstall -a vexa) || bad "installing the vexa fixture"
    cp "$PKG/nvnscr.h" /usr/include/sys/nvnscr.h
}

phase() { # NAME [LAUNCHER OPTIONS]
    local name=$1 state
    shift
    state=$TEST_STATE_DIR/$(basename "$0" .sh).$name
    rm -rf "$state" && mkdir -p "$state" || exit 1
    "$SVR4ROOT" -s "$state" -i "$SVR4_IMAGE" "$@" -- /bin/bash "$SCRIPT" --inside "$name" ||
        bad "phase $name"
}

finish() {
    [ $fails = 0 ] && echo "all checks passed${where:+ in $where}"
    exit $((fails > 0))
}

# Host side: run the phases listed; inside: run the phase function.
main() { # PHASE...
    SCRIPT=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
    if [ "${1:-}" = --inside ]; then
        where=$2
        cd /tmp || exit 1
        "phase_$2"
        finish
    fi
    : "${SVR4ROOT:?}" "${SVR4_IMAGE:?}" "${TEST_STATE_DIR:?}"
    for p in "${PHASES[@]}"; do
        eval "phase $p"
    done
    finish
}
