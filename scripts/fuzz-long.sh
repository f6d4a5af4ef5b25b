#!/bin/bash
# Runs every fuzzer long, one at a time, and prints a report: executions,
# findings (crashes, leaks, timeouts) and where their inputs were kept.
#   scripts/fuzz-long.sh [FUZZER...]     default: all; RUNS=1000000 each
# Builds build-fuzz (clang) first. Findings are written to
# build-fuzz/findings/NAME/; add each one's input to tests/fuzz/corpus_NAME
# once it is fixed.
set -o pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-1000000}
dir=build-fuzz
TARGET=fuzzers bash scripts/build.sh "$dir" -DBUILD_FUZZERS=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ ||
    exit 1

if [ $# -gt 0 ]; then
    fuzzers=("$@")
else
    fuzzers=()
    for f in tests/fuzz/fuzz_*.cpp; do
        fuzzers+=("$(basename "$f" .cpp)")
    done
fi

# As the short runs in tests/fuzz/CMakeLists.txt.
export ASAN_OPTIONS=detect_leaks=0:check_printf=0
report=""
failed=0
for name in "${fuzzers[@]}"; do
    corpus=tests/fuzz/corpus_${name#fuzz_}
    work=$dir/long/$name
    findings=$dir/findings/$name
    rm -rf "$work"
    mkdir -p "$work" "$findings"
    cp -r "$corpus"/. "$work"/
    log=$dir/long/$name.log
    echo "=== $name ($runs runs)"
    start=$(date +%s)
    nice -n 10 "$dir/bin/$name" -runs="$runs" -max_len=4096 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work" >"$log" 2>&1
    rc=$?
    secs=$(($(date +%s) - start))
    execs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
    [ -z "$execs" ] && execs=$(grep -oE 'Done [0-9]+ runs' "$log" | awk '{print $2}')
    found=$(find "$findings" -type f | wc -l)
    status=ok
    if [ "$rc" -ne 0 ] || [ "$found" -gt 0 ]; then
        status="FINDING (exit $rc)"
        failed=1
        grep -E '^==[0-9]+==ERROR|runtime error|SUMMARY' "$log" | head -3
    fi
    line=$(printf '%-24s %10s execs %6ss  findings %s  %s' "$name" "${execs:-?}" "$secs" "$found" "$status")
    echo "$line"
    report="$report$line\n"
done

echo
echo "=== fuzz report"
printf '%b' "$report"
exit $failed
