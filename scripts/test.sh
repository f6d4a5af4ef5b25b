#!/bin/bash
# Sets up, builds and runs every test: the normal build, every test again
# with the programs built under the address and undefined-behaviour
# sanitizers, and every fuzzer briefly (scripts/fuzz-long.sh runs them long).
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1
set -o pipefail
fail=0
summary=""
run_ctest() {
    local name=$1 dir=$2; shift 2
    echo "=== $name"
    # The screen tests read a program's output by time; on a loaded machine
    # one can miss a step. A test gets a second run, and any that needed
    # it is named in the summary: a real fault fails both.
    if ctest --test-dir "$dir" --output-on-failure --timeout 600 --no-tests=error \
        --repeat until-pass:2 "$@" 2>&1 | tee "$dir/ctest.out"; then
        :
    else
        fail=1
    fi
    summary="$summary$name: $(grep -E 'tests passed|tests failed' "$dir/ctest.out" | tail -1)\n"
    local again
    again=$(grep -E '\*\*\*(Failed|Timeout|Exception)' "$dir/ctest.out" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .*/\1/' | sort -u | tr '\n' ' ')
    [ -n "$again" ] && summary="$summary  failed a first run: $again\n"
}

bash scripts/build.sh build || exit 1
run_ctest "all tests" build -j2

bash scripts/build.sh build-asan -DSANITIZE=ON || exit 1
run_ctest "all tests with sanitizers" build-asan -j2

TARGET=fuzzers bash scripts/build.sh build-fuzz -DBUILD_FUZZERS=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ || exit 1
run_ctest "fuzzing" build-fuzz -R 'fuzz'

echo
echo "=== summary"
printf '%b' "$summary"
exit $fail
