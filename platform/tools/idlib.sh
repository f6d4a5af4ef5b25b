# Shared by the kernel configuration tools: where the device tables live and
# how their entries read. Sourced, not run.

CONF=${CONF:-/etc/conf}
CFD=$CONF/cf.d
PACKD=$CONF/pack.d
SDEVD=$CONF/sdevice.d
NODED=$CONF/node.d
MDEVD=$CONF/mdevice.d

id_release() { uname -r 2>/dev/null | head -n 1; }

id_fail() { echo "$PROG: $*" >&2; exit 1; }

# Entries of the device table, one per driver, normalised to
# "name prefix characteristics blockmajor charmajor" whichever file holds
# them: cf.d/mdevice (name funcs chars prefix bmaj cmaj min max dma) or
# mdevice.d/NAME ("$version 2": name prefix chars order bmaj cmaj).
mdev_all() {
    {
        [ -f "$CFD/mdevice" ] && awk '
            /^[ \t]*($|[*#$])/ { next }
            NF >= 6 { print $1, $4, $3, $5, $6 }' "$CFD/mdevice"
        if [ -d "$MDEVD" ]; then
            for f in "$MDEVD"/*; do
                [ -f "$f" ] || continue
                awk '
                    /^[ \t]*($|[*#$])/ { next }
                    NF >= 9 { print $1, $4, $3, $5, $6; next }
                    NF >= 6 { print $1, $2, $3, $5, $6 }' "$f"
            done
        fi
    } | awk '!seen[$1]++'
}

mdev_entry() { mdev_all | awk -v n="$1" '$1 == n { print; exit }'; }

# Majors in use ("c" or "b"), one number a line; ranges are expanded and
# a driver without that kind of device claims nothing.
used_majors() {
    mdev_all | awk -v kind="$1" '
        {
            if (index($3, kind) == 0) next
            m = (kind == "c") ? $5 : $4
            n = split(m, r, "-")
            lo = r[1] + 0; hi = (n > 1) ? r[2] + 0 : lo
            for (i = lo; i <= hi; i++) print i
        }'
}

# Device lines of a system file (sdevice.d/NAME or cf.d/sdevice), comments
# and "$" directives left out.
sdev_lines() {
    awk '/^[ \t]*($|[*#$])/ { next } { print }' "$@" 2>/dev/null
}

# All configured device lines of the system, in table order.
sdev_all() {
    [ -f "$CFD/sdevice" ] && sdev_lines "$CFD/sdevice"
    for f in "$SDEVD"/*; do
        [ -f "$f" ] && sdev_lines "$f"
    done
}

# Hexadecimal text (with or without 0x) to a decimal number; empty when it
# is not one.
hexval() {
    local t=${1#0x}; t=${t#0X}
    case "$t" in
    "" | *[!0-9a-fA-F]*) return 1 ;;
    esac
    echo $((16#$t))
}
