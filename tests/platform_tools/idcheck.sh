#!/bin/bash
# idcheck: the -p sums on both releases, I/O and memory range answers as the
# address checks read them (first output line).
. "$(dirname "$0")/lib.sh"
PHASES=("r42 -r 4.2" "r42mp -r 4.2MP")

pvalue() { $BIN/idcheck -p "$1"; echo $?; }

phase_r42() {
    check_eq "clone (what the multiplexer installation asks)" \
        "$($BIN/idcheck -p clone >/dev/null 2>&1; echo $?)" 31
    check_eq "unknown driver" "$(pvalue vexa)" 0
    install_vexa
    check_eq "vexa without node file" "$(pvalue vexa)" 15
    pkgdir /tmp/s Master.vex1:Master System.vex1:System Node.vex1:Node stubDriver.o:Driver.o
    (cd /tmp/s && $BIN/idinstall -a vex1) || bad "installing vex1"
    check_eq "vex1 fully installed" "$(pvalue vex1)" 31
    mv /etc/conf/sdevice.d/vexa /tmp/sdev.vexa
    check_eq "vexa without system entry" "$(pvalue vexa)" 3
    sed 's/\tY\t/\tN\t/' /tmp/sdev.vexa >/etc/conf/sdevice.d/vexa
    check_eq "vexa configured out" "$(pvalue vexa)" 7
    rm -rf /etc/conf/pack.d/vexa
    check_eq "vexa without package directory" "$(pvalue vexa)" 6
    cp /tmp/sdev.vexa /etc/conf/sdevice.d/vexa

    # Range queries: "name" on the first line, or nothing. Table:
    # option low high -> answer
    local rows=(
        "-a 325 325|vexa" "-a 0x300 0x300|vexa" "-a 3f8 3f8|asy" "-a 2fa 2fa|asy"
        "-a 200 2f8|asy" "-a 100 1ef|" "-a 1f7 1f7|hd" "-a 328 32f|" "-a 23c 23f|"
        "-c b0000 b7fff|kd" "-c D0000 0D7FFF|" "-c D8000 0DFFFF|" "-c C8000 0CFFFF|"
    )
    local r q want got
    for r in "${rows[@]}"; do
        q=${r%|*} want=${r#*|}
        set -- $q
        got=$($BIN/idcheck -r "$1" -l "$2" -u "$3" | head -n 1)
        check_eq "idcheck -r $q" "$got" "$want"
        $BIN/idcheck "$1" -l "$2" -u "$3" >/tmp/q.out
        check_eq "idcheck $q status" "$?" "$([ -n "$want" ] && echo 1 || echo 0)"
        check_eq "idcheck $q without -r prints" "$(cat /tmp/q.out)" ""
    done
    # A device configured out claims nothing (bmse and nete are, in the
    # image; asy is taken out here).
    sed -i 's/\tY\t/\tN\t/' /etc/conf/sdevice.d/asy
    check_eq "configured-out device" "$($BIN/idcheck -r -a -l 3f8 -u 3f8)" ""
    run $BIN/idcheck -r -a -l 3g8 -u 3g8
    [ "$st" -ne 0 ] && [ -n "$err" ] && [ -z "$out" ] || bad "bad address accepted: $st [$out]"
}

phase_r42mp() {
    check_eq "clone on 4.2MP" "$(pvalue clone)" 15
    install_vexa
    check_eq "vexa on 4.2MP" "$(pvalue vexa)" 15
}

main "$@"
