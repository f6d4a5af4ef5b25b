#!/bin/bash
# Checks of the emulated SVR4.2 root: the host stays untouched, the change
# listing is exact, and the image's stand-ins behave as the programs expect.
#   platform_test.sh CASE SVR4ROOT CHANGES IMAGE STATEDIR CONF_CHECK
set -u
case_name=$1 svr4root=$2 changes=$3 image=$4 state_base=$5 conf_check=$6
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_eq() { # what expected actual
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
fresh_state() {
    local s=$state_base/$1
    rm -rf "$s"
    mkdir -p "$state_base"
    echo "$s"
}
inroot() { # STATE [svr4root options] -- CMD...
    local s=$1; shift
    "$svr4root" -i "$image" -s "$s" "$@"
}
sum() { # existence and checksum of a host path
    if [ -e "$1" ] || [ -L "$1" ]; then
        echo "$1 $(stat -c %a "$1") $(md5sum <"$1" 2>/dev/null | cut -d' ' -f1)"
    else
        echo "$1 absent"
    fi
}

case_changes() {
    local s host_paths before after got
    s=$(fresh_state changes)
    host_paths="/etc/passwd /etc/debian_version /etc/nurv /etc/svr4.conf /etc/conf
        /usr/include/sys/nvnscr.h /usr/lib/svr4test /dev/term /dev/nurvtest
        /tmp/Space.c /tmp/platform-test-file $image/etc/conf/cf.d/mtune
        $image/etc/conf/cf.d/stune $image/etc/conf/sdevice.d/bmse $image/etc/svr4.conf
        $image/etc/conf/pack.d/fd/space.c"
    before=$(for p in $host_paths; do sum "$p"; done)

    inroot "$s" -- /bin/sh -c '
        set -e
        echo "svr4test:x:4242:4242::/:/bin/sh" >>/etc/passwd
        rm /etc/debian_version
        mkdir -p /etc/nurv/vexa && echo TRUE >/etc/nurv/vexa/VEXA
        sed -i "s/^NCALL.*/NCALL	60	30	400/" /etc/conf/cf.d/mtune
        chmod 600 /etc/conf/cf.d/stune
        rm /etc/conf/sdevice.d/bmse
        rm -r /etc/conf/pack.d/fd
        echo "/* test */" >/usr/include/sys/nvnscr.h
        mkdir -p /usr/lib/svr4test && echo x >/usr/lib/svr4test/file
        mknod /dev/term/a01s c 1 3
        echo x >/dev/nurvtest
        echo "unsigned int x;" >/tmp/Space.c
        echo x >/tmp/platform-test-file && rm /tmp/platform-test-file
    ' || fail "the commands in the root failed"

    after=$(for p in $host_paths; do sum "$p"; done)
    expect_eq "host files after the run" "$before" "$after"

    got=$("$changes" "$s" "$image")
    expect_eq "change listing" "M /etc/conf/cf.d/mtune
M /etc/conf/cf.d/stune
D /etc/conf/pack.d/fd/space.c
D /etc/conf/sdevice.d/bmse
D /etc/debian_version
A /etc/nurv/vexa/VEXA
M /etc/passwd
A /usr/include/sys/nvnscr.h
A /usr/lib/svr4test/file" "$got"

    # The next run sees what the first left, in /etc, /usr, /dev and /tmp.
    got=$(inroot "$s" -- /bin/sh -c '
        cat /etc/nurv/vexa/VEXA
        [ -e /etc/debian_version ] && echo debian_version back
        [ -c /dev/term/a01s ] && echo node kept
        cat /tmp/Space.c
        grep "^NCALL" /etc/conf/cf.d/mtune
        rm /usr/include/sys/nvnscr.h && echo removed')
    expect_eq "second run" "TRUE
node kept
unsigned int x;
NCALL	60	30	400
removed" "$got"
    got=$("$changes" "$s" "$image" | grep -c nvnscr.h)
    expect_eq "a file added and removed again is not listed" 0 "$got"
    after=$(for p in $host_paths; do sum "$p"; done)
    expect_eq "host files after the second run" "$before" "$after"
}

case_uname() {
    local s got
    s=$(fresh_state uname)
    got=$(inroot "$s" -- /bin/sh -c 'uname -r; uname -a | grep "86/MC" >/dev/null; echo $?')
    expect_eq "default release and bus" "4.2
1" "$got"
    for rel in 4.2 4.2MP; do
        for bus in -m -M; do
            got=$(inroot "$s" -r $rel $bus -- /bin/sh -c \
                'uname -r; uname -a | grep "86/MC" >/dev/null; echo $?; uname -a | cut -d" " -f3')
            expect_eq "uname with -r $rel $bus" "$rel
$([ $bus = -m ] && echo 0 || echo 1)
$rel" "$got"
        done
    done
    # The settings stay with the state; without options the last ones hold.
    inroot "$s" -r 4.2MP -m -- true
    got=$(inroot "$s" -- /bin/sh -c 'uname -rm; /bin/uname -s')
    expect_eq "kept settings" "4.2MP i386/MC
UNIX_SV" "$got"
    got=$(inroot "$s" -M -- uname -m)
    expect_eq "bus changed alone" "i386at" "$got"
    got=$(inroot "$s" -- /bin/sh -c 'uname -q 2>/dev/null; echo $?')
    expect_eq "unknown option" 1 "$got"
    got=$("$changes" "$s" "$image")
    expect_eq "settings are not listed as changes" "" "$got"
}

case_install_xx() {
    local s got
    s=$(fresh_state install_xx)
    mkdir -p "$s/tmp"
    # Two Zk boards: an 8k at 0x324 and 0x0C8000 with 8 ports, then a 4k whose
    # I/O address is first refused (already taken) and then left at the
    # default, the first address still free.
    printf '%s\n' 2 2 7 0x0c8000 '' 1 0x324 '' '' 3 >"$s/tmp/zk"
    got=$(inroot "$s" -- /bin/sh -c \
        'INSTALL_XX_ANSWERS=/tmp/zk /etc/nurv/install.xx -i -r >/tmp/zk.out; echo $?;
         grep -c "already used" /tmp/zk.out; cat /etc/nurv/vexa/pczkconf; ls /etc/nurv/vexa | grep -e conf -e ABORT')
    expect_eq "Zk installation" "0
1
config_begin
board	Nurv_8k
	io 0x324
	mem 0x0C8000
	nports 8
board	Nurv_4k
	io 0x104
	mem 0x0D0000
	nports 3
config_end
pczkconf" "$got"
    # The programs' reader takes it, and their writer lays it out the same.
    got=$("$conf_check" conf "$s/upper/etc/nurv/vexa/pczkconf")
    expect_eq "Zk file read back" "boards 2 ports 11
type 42 io 0x324 mem 0x0C8000 nports 8
type 41 io 0x104 mem 0x0D0000 nports 3
--
$(cat "$s/upper/etc/nurv/vexa/pczkconf")" "$got"

    # A change run takes the current values as defaults and keeps settings.
    got=$(inroot "$s" -- /bin/sh -c '
        sed -i "s/^config_end/ttyname ttyr\nconfig_end/" /etc/nurv/vexa/pczkconf
        cp /etc/nurv/vexa/pczkconf /tmp/before
        yes "" | head -20 | /etc/nurv/install.xx -c -r >/dev/null; echo $?
        cmp /tmp/before /etc/nurv/vexa/pczkconf && echo same')
    expect_eq "change run with all defaults" "0
same" "$got"
    got=$("$conf_check" conf "$s/upper/etc/nurv/vexa/pczkconf" | sed '1,/^--$/d')
    expect_eq "changed file in the writer's layout" "$(cat "$s/upper/etc/nurv/vexa/pczkconf")" "$got"

    # Abandoning: q at a later prompt writes nothing and leaves ABORT.
    got=$(inroot "$s" -- /bin/sh -c '
        printf "1\n2\nq\n" | /etc/nurv/install.xx -i -a >/dev/null; echo $?
        cat /etc/nurv/vexa/ABORT; ls /etc/nurv/vexa | grep -e conf -e ABORT')
    expect_eq "abandoned dialogue" "1
TRUE
ABORT
pczkconf" "$got"

    # Running out of answers abandons too; a later run clears ABORT.
    got=$(inroot "$s" -m -- /bin/sh -c '
        printf "1\n" | /etc/nurv/install.xx -i -s >/dev/null; echo $?; ls /etc/nurv/vexa | grep -e conf -e ABORT
        printf "1\n4\n\n\n" | /etc/nurv/install.xx -i -s >/dev/null; echo $?
        ls /etc/nurv/vexa | grep -e conf -e ABORT; cat /etc/nurv/vexa/wavxconf')
    expect_eq "Wavelet on a MicroChannel machine" "1
ABORT
pczkconf
0
pczkconf
wavxconf
config_begin
board	Nurv_Wavelet_Plus(MC)_32
	io 0x100
	nports 32
config_end" "$got"
    got=$("$conf_check" conf "$s/upper/etc/nurv/vexa/wavxconf" | sed -n 1,2p)
    expect_eq "Wavelet file read back" "boards 1 ports 32
type 62 io 0x100 mem - nports 32" "$got"
}

case_non_root() {
    local s out rc
    s=$(fresh_state non_root)
    out=$(setpriv --reuid=65534 --regid=65534 --clear-groups \
        "$svr4root" -i "$image" -s "$s" -- /bin/sh -c 'echo inside' 2>&1)
    rc=$?
    [ $rc -ne 0 ] || fail "svr4root as an ordinary user exited with 0"
    expect_eq "lines printed as an ordinary user" 1 "$(printf '%s\n' "$out" | wc -l)"
    case "$out" in
    *inside*) fail "the command ran as an ordinary user" ;;
    esac
    [ ! -e "$s" ] || fail "svr4root as an ordinary user created $s"
}

case_image() {
    local s got
    # Kernel configuration files in the formats the tools and programs read.
    got=$(awk 'NF != 9 { print FILENAME ": " $0 }' "$image/etc/conf/cf.d/mdevice")
    expect_eq "mdevice lines of 9 fields" "" "$got"
    got=$(awk 'NF != 10 || $2 !~ /^[YN]$/ { print FILENAME ": " $0 }' "$image"/etc/conf/sdevice.d/*)
    expect_eq "sdevice lines of 10 fields" "" "$got"
    for f in "$image"/etc/conf/sdevice.d/*; do
        grep -q "^${f##*/}	" "$image/etc/conf/cf.d/mdevice" || fail "${f##*/} has no mdevice line"
    done
    got=$(awk '$1 == "asy" && $7 == "3f8" { print $8 } $1 == "kd" { print $9 "-" $10 }' \
        "$image"/etc/conf/sdevice.d/asy "$image"/etc/conf/sdevice.d/kd)
    expect_eq "asy and display ranges" "3ff
a0000-bffff" "$got"
    for t in NAUTOPUSH NCALL MAXMINOR; do
        got=$(awk -v t=$t '$1 == t' "$image/etc/conf/cf.d/mtune" | wc -l)
        expect_eq "$t in mtune" 1 "$got"
        got=$(grep -l "$t" "$image"/etc/conf/layout/mtune.d/* | wc -l)
        expect_eq "$t in exactly one per-module file" 1 "$got"
    done
    [ ! -e "$image/etc/conf/mtune.d" ] && [ ! -e "$image/etc/conf/autotune.d" ] ||
        fail "the default image must use the single-file tunable layout"

    # Help texts fit their windows: pop-ups take 58 columns and 17 lines.
    got=$(awk 'length > 58 { print FILENAME ": " length }' "$image"/etc/nurv/text/info/*)
    expect_eq "help text width" "" "$got"
    for f in "$image"/etc/nurv/text/info/*; do
        [ "$(wc -l <"$f")" -le 17 ] || fail "${f##*/} too long for a pop-up"
    done
    # Every sizing value is present for the programs' reader.
    got=$("$conf_check" siz "$image/etc/nurv/vexa/vexa.siz" BDSIZE CHSIZE BSSIZE FWSIZE VPIXSZ |
        awk '$2 <= 0 { print "absent: " $1 }')
    expect_eq "vexa.siz values" "" "$got"
    grep -q '^PSDEVSZ=[1-9][0-9]*$' "$image/etc/nurv/nscr/nscr.siz" || fail "nscr.siz without PSDEVSZ"

    # Layout switching in a root, and the major number lookup of the boot
    # script in both mdevice layouts.
    s=$(fresh_state layout)
    got=$(inroot "$s" -- /bin/sh -c '
        svr4layout module && ls /etc/conf/mtune.d | wc -l && [ ! -d /etc/conf/autotune.d ] && echo no-auto
        svr4layout autotune && [ -d /etc/conf/autotune.d ] && echo auto
        svr4layout classic && [ ! -e /etc/conf/mtune.d ] && echo classic
        set -- `grep asy /etc/conf/cf.d/mdevice`; echo $6
        svr4layout mdevice.d && [ ! -e /etc/conf/cf.d/mdevice ] && set -- `grep asy /etc/conf/mdevice.d/asy` && echo $6
        svr4layout mdevice && [ -f /etc/conf/cf.d/mdevice ] && [ ! -e /etc/conf/mdevice.d ] && echo back')
    expect_eq "layout switching" "6
no-auto
auto
classic
3
3
back" "$got"
}

case "$case_name" in
changes|uname|install_xx|non_root|image) "case_$case_name" ;;
*) echo "unknown case $case_name" >&2; exit 2 ;;
esac
[ $failures -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "ok"
