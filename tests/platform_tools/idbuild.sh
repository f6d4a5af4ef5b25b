#!/bin/bash
# idbuild: a kernel built from the installed packages reports the tables of
# their space files; compile and link errors fail the build and keep the
# old kernel.
. "$(dirname "$0")/lib.sh"
PHASES=("build -r 4.2" "stack -r 4.2" "mp -r 4.2MP")
PACK=/etc/conf/pack.d

major() { cat /etc/conf/cf.d/mdevice /etc/conf/mdevice.d/* 2>/dev/null | awk -v n="$1" '$1 == n { print $6 }'; }

phase_build() {
    cp /stand/unix /tmp/unix.delivered
    install_vexa
    run $BIN/idbuild
    check_eq "idbuild status" "$st" 0
    check_grep "idbuild says so" "has been rebuilt" "$out"
    check_same /stand/unix.old /tmp/unix.delivered
    check_file /etc/conf/.new_unix
    run /stand/unix -report
    check_eq "report status" "$st" 0
    check_eq "report" "$out" "$(sed "s/@M@/$(major vexa)/g" "$PKG/report.expected")"
    cp /stand/unix /tmp/unix.good

    # Tables that do not agree: a wrong channel total, a missing terminator.
    sed -e 's/vexa_tot_chan = 80/vexa_tot_chan = 88/' -e '0,/^\t0xff$/{/^\t0xff$/d}' \
        "$PKG/Space.c" >$PACK/vexa/space.c
    $BIN/idbuild >/dev/null || bad "idbuild of the inconsistent space file"
    run /stand/unix -report
    check_eq "inconsistent report status" "$st" 1
    check_grep "terminator" "^vexa: error: board 1: configuration has no 0xff terminator (11 bytes)$" "$out"
    check_grep "channel total" "^vexa: error: channel total 88, boards sum to 80$" "$out"
    check_grep "sched size" "^vexa: error: vexasched has 160 entries, expected 176$" "$out"
    check_grep "board 2 still read" "^vexa: board 2 type T_PCLITE|T_ISABUS ports 32" "$out"
    check_grep "count" "^vexa: 3 inconsistencies$" "$out"

    # No boards at all: empty tables.
    cp "$PKG/Space.empty" $PACK/vexa/space.c
    $BIN/idbuild >/dev/null || bad "idbuild without boards"
    run /stand/unix -report
    check_eq "empty report status" "$st" 0
    check_grep "no boards" "^vexa: boards 0 channels 0$" "$out"
    check_grep "empty sizes" "^vexa: sizes sched 0 fw 0 brd 0 vpix 0 chan 0 vaddr 0 chbptr 0$" "$out"
    check_grep "empty consistent" "^vexa: consistent$" "$out"
    cp /stand/unix /tmp/unix.before

    # A space file that does not compile.
    sed 's/vexancrd = 2;/vexancrd = ;/' "$PKG/Space.c" >$PACK/vexa/space.c
    run $BIN/idbuild
    check_eq "broken space.c status" "$st" 1
    check_grep "compiler message" "space.c:[0-9]*:[0-9]*: error:" "$out"
    check_grep "failure named" "has not been rebuilt" "$out"
    check_same /stand/unix /tmp/unix.before
    # The header the space file needs is missing.
    cp "$PKG/Space.c" $PACK/vexa/space.c
    rm /usr/include/sys/nvnscr.h
    run $BIN/idbuild
    check_eq "missing header status" "$st" 1
    check_grep "missing header message" "nvnscr.h" "$out"
    check_same /stand/unix /tmp/unix.before
    # A package taken out is no longer built in.
    cp "$PKG/nvnscr.h" /usr/include/sys/nvnscr.h
    sed -i 's/\tY\t/\tN\t/' /etc/conf/sdevice.d/vexa
    $BIN/idbuild >/dev/null || bad "idbuild without configured drivers"
    check_eq "kernel without vexa" "$(/stand/unix -report)" "unix: drivers 0"
}

phase_stack() {
    pkgdir /tmp/n Space.nscr:Space.c Master.nscr:Master System.nscr:System Node.nscr:Node nscrDriver.o:Driver.o
    (cd /tmp/n && $BIN/idinstall -a nscr) || bad "installing nscr"
    pkgdir /tmp/s Master.vex1:Master System.vex1:System Node.vex1:Node stubDriver.o:Driver.o
    (cd /tmp/s && $BIN/idinstall -a vex1) || bad "installing vex1"
    install_vexa
    cp "$PKG/nvnscr.with_nscr.h" /usr/include/sys/nvnscr.h
    run $BIN/idbuild
    check_eq "three drivers" "$st" 0
    run /stand/unix -report
    check_eq "report status" "$st" 0
    check_grep "drivers" "^unix: drivers 3$" "$out"
    check_grep "nscr" "^nscr: devices 4 major $(major nscr)$" "$out"
    check_grep "nscr space" "^nscr: space 100 words (100 bytes a device)$" "$out"
    check_grep "vex1" "^vex1: download stub major $(major vex1) units 1$" "$out"
    check_grep "vexa sees the multiplexer" "^vexa: nscreen devices 4$" "$out"
    check_grep "vexa consistent" "^vexa: consistent$" "$out"
    # The header of a system without the multiplexer defines its variables
    # a second time.
    cp "$PKG/nvnscr.h" /usr/include/sys/nvnscr.h
    run $BIN/idbuild
    check_eq "double definition status" "$st" 1
    check_grep "linker message" "multiple definition of .nscr_ndev" "$out"
}

phase_mp() {
    # The newer format's directives live in mdevice.d.
    svr4layout mdevice.d || bad "mdevice.d layout"
    pkgdir /tmp/p Space.c Master.v2:Master System.v2:System Driver.o
    cd /tmp/p
    sed -i 's/^\$entry init$/&\n$depend nscr/' Master
    sed -i '/v86setint/d' Space.c
    $BIN/idinstall -a vexa || bad "installing vexa"
    cp "$PKG/nvnscr.with_nscr.h" /usr/include/sys/nvnscr.h
    run $BIN/idbuild
    check_eq "missing dependency status" "$st" 1
    check_grep "missing dependency" "vexa: depends on nscr" "$out"
    pkgdir /tmp/n Space.nscr:Space.c Master.nscr:Master System.nscr:System Node.nscr:Node nscrDriver.o:Driver.o
    (cd /tmp/n && $BIN/idinstall -a nscr) || bad "installing nscr"
    run $BIN/idbuild
    check_eq "with nscr" "$st" 0
    run /stand/unix -report
    check_grep "no v86 hook on 4.2MP" "^vexa: v86 hook no$" "$out"
    check_grep "major from mdevice.d" "^vexa: major $(major vexa)$" "$out"
    check_grep "consistent" "^vexa: consistent$" "$out"
}

main "$@"
