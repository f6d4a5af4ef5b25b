#!/bin/bash
# Regenerates docs/SCREENS.md: runs the programs in fresh emulated roots and
# writes what the terminal shows (as root).
set -e
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
build/bin/screens_page docs/SCREENS.md
echo "docs/SCREENS.md regenerated; review it with git diff"
