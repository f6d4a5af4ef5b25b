#!/bin/bash
# The boot script's work in the emulated root: device nodes with the
# driver's major and the listed minors, the ldterm autopush, the download
# program.
. "$(dirname "$0")/lib.sh"
PHASES=("nodes -r 4.2" "autopush -r 4.2" "notinstalled -r 4.2")

phase_nodes() {
    install_vexa
    local M; M=$(awk '$1 == "vexa" { print $6 }' /etc/conf/cf.d/mdevice)
    cp "$PKG/vexa.nodes" /etc/.vexa.nodes
    cp "$PKG/S22vexa" /etc/rc2.d/S22vexa
    (cd / && sh /etc/rc2.d/S22vexa)
    check_eq "boot script status" "$?" 0
    # Groups of four: two terminal nodes, then two printer nodes.
    local n=0 name minor dir wrong=0
    while read -r name minor; do
        if [ $((n % 4)) -lt 2 ]; then dir=/dev/term; else dir=/dev; fi
        n=$((n + 1))
        if [ ! -c "$dir/$name" ] || [ "$(stat -c '%t:%T' "$dir/$name")" != "$(printf '%x:%x' "$M" "$minor")" ]; then
            [ $wrong -lt 5 ] && bad "node $dir/$name: $(stat -c '%F %t:%T' "$dir/$name" 2>&1), want major $M minor $minor"
            wrong=$((wrong + 1))
        fi
    done </etc/.vexa.nodes
    check_eq "nodes checked" "$n" 320
    check_eq "nodes wrong" "$wrong" 0
    check_eq "push list" "$(cat /etc/ap/vexapushlist)" "$(printf '%s\t-1\t0\tldterm' "$M")"
    check_eq "kernel autopush table" "$(cat /etc/ap/autopush.list)" "$(printf '%s\t-1\t0\tldterm' "$M")"
    run autopush -g -M "$M" -m 1029
    check_eq "autopush -g" "$st" 0
    check_grep "autopush -g modules" "^$M  *ALL  *-  *ldterm$" "$out"
    # A second run finds the nodes and pushes again; the table keeps one
    # configuration of the major.
    (cd / && sh /etc/rc2.d/S22vexa)
    check_eq "table unchanged" "$(wc -l </etc/ap/autopush.list)" 1
    # The nodes of the node files (the download stub's, the multiplexer's
    # and its clone node), made as the system does at start-up.
    pkgdir /tmp/s Master.vex1:Master System.vex1:System Node.vex1:Node stubDriver.o:Driver.o
    (cd /tmp/s && $BIN/idinstall -a vex1) || bad "installing vex1"
    pkgdir /tmp/n Space.nscr:Space.c Master.nscr:Master System.nscr:System Node.nscr:Node nscrDriver.o:Driver.o
    (cd /tmp/n && $BIN/idinstall -a nscr) || bad "installing nscr"
    printf 'clone\tnscrm0\tc\tnscr\n' >/etc/conf/node.d/nscrm0
    local V N C
    V=$(awk '$1 == "vex1" { print $6 }' /etc/conf/cf.d/mdevice)
    N=$(awk '$1 == "nscr" { print $6 }' /etc/conf/cf.d/mdevice)
    C=$(awk '$1 == "clone" { print $6 }' /etc/conf/cf.d/mdevice)
    run $BIN/idmknod -s
    check_eq "idmknod" "$st$err" 0
    check_eq "/dev/vexadl" "$(stat -c '%F %t:%T' /dev/vexadl)" "character special file $(printf '%x:0' "$V")"
    check_eq "/dev/nscr/3" "$(stat -c '%F %t:%T' /dev/nscr/3)" "character special file $(printf '%x:3' "$N")"
    check_eq "/dev/nscrm0" "$(stat -c '%F %t:%T' /dev/nscrm0)" "character special file $(printf '%x:%x' "$C" "$N")"
    check_eq "vexa's nodes untouched" "$(stat -c '%t:%T' /dev/term/a01m)" "$(printf '%x:0' "$M")"
    cp /etc/nurv/vexa/vexadl /etc/vexadl
    run /etc/vexadl /dev/vexadl
    check_eq "vexadl status" "$st" 0
    check_grep "vexadl says what" "would download .*/dev/vexadl" "$out"
    run /etc/vexadl /dev/vexadl /etc/nurv/ncr/kzcon.bin
    check_eq "vexadl without firmware file" "$st" 1
    check_grep "vexadl message" "kzcon.bin" "$err"
}

phase_autopush() {
    install_vexa
    local M; M=$(awk '$1 == "vexa" { print $6 }' /etc/conf/cf.d/mdevice)
    # line -> message; each line alone is refused
    local rows=(
        "250 -1 0 ldterm|invalid major"
        "x -1 0 ldterm|invalid major"
        "$M 5 2 ldterm|below first minor"
        "$M -1 0 asy|not a STREAMS module"
        "$M -1 0 nosuch|not a STREAMS module"
        "$M -1 0 ldterm ldterm ldterm ldterm ldterm ldterm ldterm ldterm ldterm|more than 8"
        "$M 0|expected major minor"
    )
    local r
    for r in "${rows[@]}"; do
        echo "${r%|*}" >/tmp/ap
        run autopush -f /tmp/ap
        check_eq "autopush [${r%|*}] status" "$st" 1
        check_grep "autopush [${r%|*}] message" "${r#*|}" "$err"
    done
    check_eq "nothing configured" "$(cat /etc/ap/autopush.list)" ""
    printf '# comment\n%s 0 3 ldterm ttcompat\n%s 8 0 ldterm\n' "$M" "$M" >/tmp/ap
    autopush -f /tmp/ap || bad "valid autopush file"
    check_eq "table" "$(cat /etc/ap/autopush.list)" "$(printf '%s\t0\t3\tldterm ttcompat\n%s\t8\t0\tldterm' "$M" "$M")"
    echo "$M 2 5 ldterm" >/tmp/ap
    run autopush -f /tmp/ap
    check_grep "overlap refused" "already configured" "$err"
    run autopush -g -M "$M" -m 9
    check_eq "minor without configuration" "$st" 1
    autopush -r -M "$M" -m 2 || bad "autopush -r"
    check_eq "after -r" "$(cat /etc/ap/autopush.list)" "$(printf '%s\t8\t0\tldterm' "$M")"
}

phase_notinstalled() {
    cp "$PKG/vexa.nodes" /etc/.vexa.nodes
    cp "$PKG/S22vexa" /etc/rc2.d/S22vexa
    (cd / && sh /etc/rc2.d/S22vexa)
    check_eq "boot script without the driver" "$?" 1
    check_gone /dev/term/a01m
    check_gone /etc/ap/vexapushlist
}

main "$@"
