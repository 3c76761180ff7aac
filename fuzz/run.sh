#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS (default 60), both at once,
# starting from the seed corpus in fuzz/corpus. Fails on any finding; the input
# that caused it is left in build/fuzz/findings.
#   fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(decoder recorder)
build=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(($(nproc) < 8 ? $(nproc) : 8))" >/dev/null

mkdir -p "$build/findings"
pids=()
for name in "${targets[@]}"; do
    # New inputs go to a work copy; the seeds in the repository stay as they are.
    work=$build/corpus-work/$name
    mkdir -p "$work"
    cp fuzz/corpus/"$name"/* "$work"/
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/findings/$name-" "$work" >"$build/run-$name.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    name=${targets[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/run-$name.log")
        echo "fuzz_$name: ${seconds}s, ${runs:-?} inputs, no finding"
    else
        status=1
        echo "fuzz_$name: FINDING (log: $build/run-$name.log)"
        grep -E 'mismatch|after |ERROR|SUMMARY|Test unit written' "$build/run-$name.log" || true
    fi
done
exit "$status"
