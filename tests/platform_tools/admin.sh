#!/bin/bash
# pmadm and lpadmin: what the removal program lists and removes.
. "$(dirname "$0")/lib.sh"
PHASES=("admin")

phase_admin() {
    local s
    for s in a01m a02m c01s; do
        /usr/sbin/pmadm -a -p ttymon3 -s $s -i root -v 1 -f u \
            -m "/dev/term/$s - - /usr/bin/login - 9600 ldterm login: - tvi925 y" -y "Nurv port" ||
            bad "pmadm -a $s"
    done
    /usr/sbin/pmadm -a -p ttymon1 -s tty00 -i root -v 1 -m "/dev/term/tty00 - - /usr/bin/login" || bad "pmadm -a tty00"
    run /usr/sbin/pmadm -a -p ttymon3 -s a01m -i root -v 1 -m "/dev/term/a01m"
    check_eq "duplicate service" "$st" 1
    # What the removal program runs: a grep on the list, then -r with the
    # first and third words.
    /usr/sbin/pmadm -l | grep '/dev/term/[ac][0-9][0-9][ms]' >/tmp/remlist.vexa
    check_eq "listed services" "$(awk '{ print $1, $3 }' /tmp/remlist.vexa | tr '\n' ' ')" \
        "ttymon3 a01m ttymon3 a02m ttymon3 c01s "
    [ "$(awk 'NF < 6' /tmp/remlist.vexa)" = "" ] || bad "list lines with fewer than six words"
    local p t rest
    while read -r p x t rest; do
        /usr/sbin/pmadm -r -p "$p" -s "$t" >/dev/null || bad "pmadm -r $p $t"
    done </tmp/remlist.vexa
    check_eq "left" "$(/usr/sbin/pmadm -l | awk 'NR > 1 { print $3 }')" "tty00"
    run /usr/sbin/pmadm -r -p ttymon3 -s a01m
    check_eq "removing again" "$st" 1
    check_grep "requests recorded" "^pmadm -r -p ttymon3 -s a02m$" "$(cat /etc/saf/pmadm.log)"

    /usr/lib/lpadmin -p pra01 -v /dev/pra01m -m standard || bad "lpadmin -p"
    check_grep "printer device" "^Device: /dev/pra01m$" "$(cat /etc/lp/printers/pra01/configuration)"
    run /usr/lib/lpadmin -p prz01
    check_eq "new printer without device" "$st" 1
    /usr/lib/lpadmin -x pra01 || bad "lpadmin -x"
    check_gone /etc/lp/printers/pra01
    run /usr/lib/lpadmin -x pra01
    check_eq "removing a missing printer" "$st" 1
    check_grep "recorded" "^lpadmin -x pra01$" "$(cat /etc/lp/lpadmin.log)"
}

main "$@"
