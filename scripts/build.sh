#!/bin/bash
# Configures and builds one build tree: build.sh DIR [cmake options...]
set -e
cd "$(dirname "$0")/.."
# TARGET=name builds one target only.
dir=$1; shift
cmake -S . -B "$dir" "$@" >/dev/null
target=()
[ -n "${TARGET:-}" ] && target=(--target "$TARGET")
cmake --build "$dir" -j"$(nproc)" "${target[@]}" 2>&1 | grep -E 'error|warning:|Error' || true
cmake --build "$dir" -j"$(nproc)" "${target[@]}" >/dev/null
