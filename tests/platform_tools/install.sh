#!/bin/bash
# idinstall: packages taken into /etc/conf and removed again, in the old and
# the "$version 2" formats, and malformed packages refused.
. "$(dirname "$0")/lib.sh"
PHASES=("classic -r 4.2" "mdeviced -r 4.2MP" "mpclassic -r 4.2MP" "errors -r 4.2")

phase_classic() {
    cp /etc/conf/cf.d/mdevice /tmp/mdevice.orig
    local M; M=$(free_major)
    pkgdir /tmp/p Space.c Master System Driver.o
    cd /tmp/p
    run $BIN/idinstall -a vexa
    check_eq "idinstall -a status" "$st" 0
    check_eq "idinstall -a messages" "$err" ""
    check_same /etc/conf/pack.d/vexa/Driver.o /etc/nurv/vexa/Driver.o
    check_same /etc/conf/pack.d/vexa/space.c "$PKG/Space.c"
    check_same /etc/conf/sdevice.d/vexa "$PKG/System"
    check_gone /etc/conf/node.d/vexa
    check_gone /etc/conf/mdevice.d
    check_eq "mdevice entry" "$(grep '^vexa' /etc/conf/cf.d/mdevice)" "$(printf 'vexa\tI\ticfSH\tvexa\t0\t%s\t1\t256\t-1' "$M")"
    # What the boot script does with it.
    set -- $(grep vexa /etc/conf/cf.d/mdevice)
    check_eq "major seen by the boot script" "$6" "$M"
    check_eq "package files taken in" "$(ls /tmp/p)" ""

    pkgdir /tmp/p Space.c Master System Driver.o
    run $BIN/idinstall -a vexa
    check_eq "second -a status" "$st" 1
    check_grep "second -a message" "already installed" "$err"
    check_eq "second -a leaves the files" "$(ls /tmp/p | wc -l)" 4

    # The download stub: old form with an empty field, a node, -k.
    pkgdir /tmp/s Master.vex1:Master System.vex1:System Node.vex1:Node stubDriver.o:Driver.o
    cd /tmp/s
    run $BIN/idinstall -k -a vex1
    check_eq "vex1 status" "$st" 0
    check_eq "vex1 files kept (-k)" "$(ls /tmp/s | wc -l)" 4
    check_same /etc/conf/node.d/vex1 "$PKG/Node.vex1"
    check_gone /etc/conf/pack.d/vex1/space.c
    local V; V=$(awk '$1 == "vex1" { print $6 }' /etc/conf/cf.d/mdevice)
    [ -n "$V" ] && [ "$V" != "$M" ] && [ "$V" != 0 ] || bad "vex1 major [$V] beside vexa's [$M]"
    check_eq "vex1 entry" "$(grep '^vex1' /etc/conf/cf.d/mdevice)" "$(printf 'vex1\tocrwi\tifcH\tvex1\t0\t%s\t1\t16\t-1' "$V")"

    run $BIN/idinstall -d vexa
    check_eq "-d status" "$st" 0
    check_gone /etc/conf/pack.d/vexa
    check_gone /etc/conf/sdevice.d/vexa
    check_eq "mdevice entry after -d" "$(grep -c '^vexa' /etc/conf/cf.d/mdevice)" 0
    check_file /etc/conf/node.d/vex1
    run $BIN/idinstall -e -d vexa
    check_eq "-d of a removed package" "$st" 1
    check_grep "-d message" "not installed" "$err"
    run $BIN/idinstall -d vex1
    check_eq "-d vex1 status" "$st" 0
    check_gone /etc/conf/node.d/vex1
    check_same /etc/conf/cf.d/mdevice /tmp/mdevice.orig
}

phase_mdeviced() {
    svr4layout mdevice.d || bad "switching to mdevice.d"
    local M; M=$(free_major)
    pkgdir /tmp/p Space.c Master.v2:Master System.v2:System Driver.o
    cd /tmp/p
    run $BIN/idinstall -a vexa
    check_eq "v2 status" "$st$err" 0
    check_eq "mdevice.d/vexa" "$(cat /etc/conf/mdevice.d/vexa)" \
        "$(printf '$version 2\n$interface ddi 6mp\n$entry init\nvexa\tvexa\thcS\t0\t0\t%s' "$M")"
    check_gone /etc/conf/cf.d/mdevice
    check_same /etc/conf/sdevice.d/vexa "$PKG/System.v2"
    set -- $(grep vexa /etc/conf/mdevice.d/vexa)
    check_eq "major seen by the boot script" "$6" "$M"
    # An old-form Master lands in the same table, converted.
    pkgdir /tmp/s Master.vex1:Master System.vex1:System Node.vex1:Node stubDriver.o:Driver.o
    (cd /tmp/s && $BIN/idinstall -a vex1) || bad "old form into mdevice.d"
    check_grep "converted vex1 entry" "^vex1	vex1	ifcH	0	0	[1-9][0-9]*$" "$(cat /etc/conf/mdevice.d/vex1)"
    $BIN/idinstall -d vexa || bad "-d in mdevice.d"
    check_gone /etc/conf/mdevice.d/vexa
}

phase_mpclassic() {
    local M; M=$(free_major)
    pkgdir /tmp/p Space.c Master.v2:Master System.v2:System Driver.o
    (cd /tmp/p && $BIN/idinstall -a vexa) || bad "v2 into cf.d/mdevice"
    check_gone /etc/conf/mdevice.d
    set -- $(grep vexa /etc/conf/cf.d/mdevice)
    check_eq "converted entry" "$*" "vexa - hcS vexa 0 $M 0 0 -1"
}

# Each case: a broken package (files and one edit), the word the message
# must contain.
phase_errors() {
    local cases=(
        "System Space.c Driver.o|:|no Master"
        "Master Space.c Driver.o|:|no System"
        "Master System Driver.o|sed -i s/^vexa/vexb/ Master|does not match"
        "Master System|sed -i 's/\t-1\$//' Master|expected 9 fields"
        "Master System|sed -i 's/\t0\t0\t1/\t0\tx\t1/' Master|major"
        "Master.v2:Master System|sed -i 's/\t0\t0\t0\$/\t0\t0/' Master|expected 6 fields"
        "Master System|sed -i '1s/\t00000\$//' System|expected 10 fields"
        "Master System|sed -i '1s/324/32g/' System|not hexadecimal"
        "Master System|sed -i '1s/\tY\t/\tX\t/' System|not Y or N"
        "Master System.v2:System|sed -i '2s/\t-1\$//' System|expected 11 fields"
        "Master System|sed -i '1s/324\t327/327\t324/' System|ends before"
        "Master System|sed -i 's/\t0\t0\t1/\t0\t3\t1/' Master|used by 'asy'"
        "Master System|echo 'vexa a01m x 0' >Node|not b or c"
        "Master System|echo 'vexa ../etc/passwd c 0' >Node|leaves /dev"
        "Master System Space.c|cp Space.c Driver.o|not a relocatable object"
    )
    local c files edit want n=0
    for c in "${cases[@]}"; do
        n=$((n + 1))
        IFS='|' read -r files edit want <<<"$c"
        pkgdir /tmp/e $files
        (cd /tmp/e && eval "$edit")
        local before; before=$(ls /tmp/e)
        cd /tmp/e
        run $BIN/idinstall -a vexa
        cd /tmp
        where="errors $n" check_eq "status" "$st" 1
        where="errors $n" check_grep "message" "$want" "$err"
        $BIN/idcheck -p vexa
        where="errors $n" check_eq "nothing installed" "$?" 0
        where="errors $n" check_eq "files left" "$(ls /tmp/e)" "$before"
    done
    run $BIN/idinstall -a
    check_eq "no name" "$st" 1
    run $BIN/idinstall -x vexa
    check_eq "unknown option" "$st" 1
}

main "$@"
