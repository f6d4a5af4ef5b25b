#!/bin/bash
# Sets up, builds and runs vexainst full-screen in a fresh emulated root
# seeded with the sample configuration; then lists the files the run wrote.
set -e
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
if [ ! -t 0 ] || [ ! -t 1 ]; then
    echo "run.sh: vexainst needs a terminal (run this from an interactive shell)" >&2
    exit 1
fi
state=$PWD/svr4state
rm -rf "$state"
mkdir -p "$state/upper/etc/nurv/vexa"
cp data/samples/vexaconf "$state/upper/etc/nurv/vexa/vexaconf"
set +e
platform/svr4root -s "$state" -- vexainst -e -i
status=$?
set -e
echo
echo "vexainst exited with status $status. Files the run wrote in the emulated root ($state):"
platform/changes "$state" | grep -v ' /etc/svr4.conf$' | grep -v ' /etc/nurv/vexa/vexaconf$' || true
for f in "$state"/tmp/*; do [ -f "$f" ] && echo "A /tmp/${f##*/}"; done
exit 0
