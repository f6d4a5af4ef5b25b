#!/bin/bash
# `cmake --install` lays the suite where an SVR4.2 system keeps it, refuses
# to write over this machine's own / without DESTDIR, and the emulated root
# is made of what it lays. The installs run inside an emulated root, so a
# fault here cannot reach the host's /etc or /usr.
#   install_test.sh SOURCE_DIR BUILD_DIR SVR4ROOT IMAGE STATE_BASE
set -u
src=$1 build=$2 svr4root=$3 image=$4 state_base=$5
[ "$(id -u)" = 0 ] || { echo "install: runs in emulated roots (needs root)"; exit 77; }
fails=0
bad() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }
fresh_state() {
    rm -rf "${state_base:?}/$1"
    mkdir -p "$state_base"
    echo "$state_base/$1"
}

# What the suite consists of, as paths below the root.
expected() {
    printf '%s\n' usr/sbin/vexainst usr/sbin/pmczzinst usr/sbin/vexarmv
    (cd "$src/docs/man" && ls) | sed 's|^|usr/share/man/man8/|'
    (cd "$src/data/nurv" && find . -type f -printf 'etc/nurv/%P\n')
    (cd "$src/data/samples" && find . -type f -printf 'etc/nurv/samples/%P\n')
}
source_of() { # PATH below the root: the file it comes from
    case "$1" in
    usr/sbin/*) echo "$build/bin/${1##*/}" ;;
    usr/share/man/man8/*) echo "$src/docs/man/${1##*/}" ;;
    etc/nurv/samples/*) echo "$src/data/samples/${1#etc/nurv/samples/}" ;;
    etc/nurv/*) echo "$src/data/nurv/${1#etc/nurv/}" ;;
    esac
}

# Inside a root the build tree's files are read-only: an install there
# could not rewrite the manifest an earlier install left.
rm -f "$build"/install_manifest*.txt

# Without DESTDIR: refused, nothing written.
s=$(fresh_state install-refused)
out=$("$svr4root" -i "$image" -s "$s" -- cmake --install "$build" 2>&1)
[ $? -ne 0 ] || bad "an install without DESTDIR succeeded"
grep -q "set DESTDIR" <<<"$out" || bad "no word on DESTDIR in: $out"
for p in usr/sbin/vexainst etc/nurv/text usr/share/man/man8/vexainst.8; do
    [ ! -e "$s/upper/$p" ] || bad "an install without DESTDIR wrote /$p"
done

# With DESTDIR: exactly the suite's files, the programs executable.
s=$(fresh_state install-destdir)
out=$("$svr4root" -i "$image" -s "$s" -- /usr/bin/env DESTDIR=/tmp/root cmake --install "$build" 2>&1) ||
    bad "install with DESTDIR failed: $out"
dest=$s/tmp/root
got=$(cd "$dest" 2>/dev/null && find . -type f -printf '%P\n' | sort)
want=$(expected | sort)
[ "$got" = "$want" ] || bad "installed files differ from the suite's:
$(diff <(echo "$want") <(echo "$got"))"
for p in $want; do
    [ -f "$dest/$p" ] || continue
    cmp -s "$dest/$p" "$(source_of "$p")" || bad "/$p is not $(source_of "$p")"
done
for p in usr/sbin/vexainst usr/sbin/pmczzinst usr/sbin/vexarmv; do
    [ -x "$dest/$p" ] || bad "/$p not executable"
done

# The emulated root carries the same files and finds the programs and the
# manual pages by their names.
for p in $want; do
    cmp -s "$image/$p" "$dest/$p" || bad "the image's /$p is not the installed one"
done
s=$(fresh_state install-root)
got=$("$svr4root" -i "$image" -s "$s" -- /bin/sh -c \
    'for p in vexainst pmczzinst vexarmv; do command -v $p; man -w $p; done' 2>&1)
want_root="/usr/sbin/vexainst
/usr/share/man/man8/vexainst.8
/usr/sbin/pmczzinst
/usr/share/man/man8/pmczzinst.8
/usr/sbin/vexarmv
/usr/share/man/man8/vexarmv.8"
[ "$got" = "$want_root" ] || bad "in the root: got [$got], want [$want_root]"

[ $fails = 0 ] && echo "install: all checks passed"
exit $((fails > 0))
