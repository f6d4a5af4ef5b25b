#!/bin/bash
# The committed screens page is what the programs show now.
#   screens_test.sh SCREENS_PAGE COMMITTED NEW
gen=$1 committed=$2 new=$3
"$gen" "$new"
st=$?
[ $st = 0 ] || exit $st # 77: not root, skipped; 1: a screen did not come
if ! diff -u "$committed" "$new"; then
    echo "FAIL: docs/SCREENS.md is not what the programs show now (- committed, + now)." >&2
    echo "When the change of the screens is meant, regenerate the page and commit it:" >&2
    echo "    bash scripts/screens.sh     (or: cmake --build build --target screens)" >&2
    exit 1
fi
echo "docs/SCREENS.md matches the programs' screens"
