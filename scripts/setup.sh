#!/bin/bash
# Installs what the build and the tests need; quiet when everything is there.
set -e
PKGS="build-essential cmake pkg-config libncurses-dev ncurses-term libvterm-dev libgtest-dev googletest clang libclang-rt-14-dev libbenchmark-dev util-linux groff-base"
missing=""
for p in $PKGS; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null
    apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
