#!/bin/bash
# Configures and builds one build tree: build.sh DIR [cmake options...]
set -e
cd "$(dirname "$0")/.."
dir=$1; shift
cmake -S . -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)" 2>&1 | grep -E 'error|warning:|Error' || true
cmake --build "$dir" -j"$(nproc)" >/dev/null
