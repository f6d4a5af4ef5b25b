#!/bin/bash
# idtune: values checked against the master tunable files and written to
# cf.d/stune.
. "$(dirname "$0")/lib.sh"
PHASES=("classic" "module")
STUNE=/etc/conf/cf.d/stune

value() { awk -v n="$1" '$1 == n { print $2 }' $STUNE; }

phase_classic() {
    run $BIN/idtune -f NCALL 200
    check_eq "NCALL status" "$st$err" 0
    check_eq "NCALL replaced" "$(grep NCALL $STUNE)" "$(printf 'NCALL\t200')"
    $BIN/idtune -f NAUTOPUSH 256 || bad "NAUTOPUSH"
    check_eq "NAUTOPUSH added" "$(tail -n 1 $STUNE)" "$(printf 'NAUTOPUSH\t256')"
    cp $STUNE /tmp/stune.before
    # name value -> message; each refused and stune left alone
    local rows=("NAUTOPUSH 600|out of range" "NAUTOPUSH 16|out of range" "NOSUCH 1|not a tunable"
        "NCALL 12x|not a number" "MAXMINOR 0x0ffff|out of range")
    local r
    for r in "${rows[@]}"; do
        run $BIN/idtune -f ${r%|*}
        check_eq "idtune ${r%|*} status" "$st" 1
        check_grep "idtune ${r%|*} message" "${r#*|}" "$err"
    done
    check_same $STUNE /tmp/stune.before
    # Once the maximum is raised the way the installation does it, it passes.
    sed -i 's/^MAXMINOR.*/MAXMINOR\t255\t255\t0xffff/' /etc/conf/cf.d/mtune
    $BIN/idtune -f MAXMINOR 0x0ffff || bad "MAXMINOR after raising the maximum"
    check_eq "MAXMINOR written as given" "$(value MAXMINOR)" 0x0ffff
    # Lowering asks unless forced; -m only raises.
    echo n | $BIN/idtune NCALL 100 >/dev/null
    check_eq "declined lowering" "$(value NCALL)" 200
    $BIN/idtune -m NCALL 100 || bad "-m status"
    check_eq "-m does not lower" "$(value NCALL)" 200
    $BIN/idtune -m NCALL 250 || bad "-m raise"
    check_eq "-m raises" "$(value NCALL)" 250
    echo y | $BIN/idtune NCALL 100 >/dev/null
    check_eq "confirmed lowering" "$(value NCALL)" 100
    check_eq "one line per tunable" "$(grep -c NCALL $STUNE)" 1
}

phase_module() {
    svr4layout module || bad "module layout"
    # The tunable's own file allows more than cf.d/mtune: the wider range holds.
    sed -i 's/^NAUTOPUSH.*/NAUTOPUSH\t32\t32\t1024/' /etc/conf/mtune.d/sad
    $BIN/idtune -f NAUTOPUSH 1000 || bad "NAUTOPUSH within mtune.d's maximum"
    check_eq "NAUTOPUSH" "$(value NAUTOPUSH)" 1000
    run $BIN/idtune -f NAUTOPUSH 2000
    check_eq "above both maxima" "$st" 1
}

main "$@"
