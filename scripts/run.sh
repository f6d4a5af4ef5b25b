#!/bin/bash
# Sets up, builds and lets you try one program full-screen in a fresh
# emulated root; afterwards lists what the run changed there.
#
#   run.sh [vexainst | sibling | pmczzinst | vexarmv]
#
# Without an argument it asks which one. The programs need a terminal of at
# least 80x24; without one the script says so and ends.
set -e
cd "$(dirname "$0")/.."

usage() {
    cat <<'EOF'
What to try, each in a fresh emulated root (./svr4state):
  1) vexainst   vexainst -e -i: the vexa family's screens (samples/vexaconf)
  2) sibling    vexainst -s: install.xx runs pmczzinst's form, Wavelet boards
  3) pmczzinst  pmczzinst -p -i: the second family's boards (samples/pczzconf)
  4) vexarmv    vexainst installs the driver from samples/vexaconf, vexarmv -e
                removes it again
EOF
}

choice=${1:-}
case "$choice" in
'' | 1 | 2 | 3 | 4 | vexainst | sibling | pmczzinst | vexarmv) ;;
-h | --help)
    echo "usage: run.sh [vexainst | sibling | pmczzinst | vexarmv]"
    usage
    exit 0
    ;;
*)
    echo "run.sh: unknown choice '$choice'" >&2
    echo "usage: run.sh [vexainst | sibling | pmczzinst | vexarmv]" >&2
    exit 2
    ;;
esac

bash scripts/setup.sh
bash scripts/build.sh build
if [ ! -t 0 ] || [ ! -t 1 ]; then
    echo "run.sh: the programs need a terminal (run this from an interactive shell)" >&2
    exit 1
fi

if [ -z "$choice" ]; then
    usage
    printf 'Choice [1]: '
    read -r choice || choice=q
    case "$choice" in
    q | Q) exit 0 ;;
    '') choice=1 ;;
    esac
fi
case "$choice" in
1 | vexainst) choice=vexainst ;;
2 | sibling) choice=sibling ;;
3 | pmczzinst) choice=pmczzinst ;;
4 | vexarmv) choice=vexarmv ;;
*)
    echo "run.sh: unknown choice '$choice'" >&2
    exit 2
    ;;
esac

state=$PWD/svr4state
rm -rf "$state"
root() { platform/svr4root -s "$state" "$@"; }
seed() { # SAMPLE PATH: a sample configuration laid into the root
    mkdir -p "$state/upper${2%/*}"
    cp "data/samples/$1" "$state/upper$2"
}

set +e
case "$choice" in
vexainst)
    seed vexaconf /etc/nurv/vexa/vexaconf
    echo "vexainst -e -i: F1 help, F2 choices, F4 the board's switches, F5 on, ESC leaves."
    root -- vexainst -e -i
    ;;
sibling)
    echo "vexainst -s: install.xx opens the Wavelet form; F5 twice installs, ESC abandons."
    root -- vexainst -s
    ;;
pmczzinst)
    seed pczzconf /etc/nurv/pczz/pczzconf
    echo "pmczzinst -p -i: F3 the next board, F4 its switches, F5 on, ESC abandons."
    root -- pmczzinst -p -i
    ;;
vexarmv)
    seed vexaconf /etc/nurv/vexa/vexaconf
    echo TRUE >"$state/upper/etc/nurv/vexa/VEXA"
    echo "First vexainst installs the driver from the sample (no dialogue)."
    root -- vexainst
    echo "Now vexarmv -e removes it again."
    root -- vexarmv -e
    ;;
esac
status=$?
set -e

echo
echo "$choice ended with status $status. What the run changed in the emulated root"
echo "$state (A added, M changed, D deleted):"
platform/changes "$state" || true
for f in "$state"/tmp/*; do
    [ -f "$f" ] && echo "A /tmp/${f##*/}"
done
echo
echo "Look inside: platform/svr4root -s $state -- /bin/sh"
exit 0
