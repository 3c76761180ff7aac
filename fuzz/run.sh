#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS (default 60), all at once,
# starting from the seed corpus in fuzz/corpus. Fails on any finding; the input
# that caused it is left in build/fuzz/findings.
#   fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(decoder recorder textbox)
build=build/fuzz

# The longest input each target is given, in bytes (libFuzzer would go up to
# 4096).
# - decoder: up to 1024 units of text, 32 of the decoder's 16-pair blocks with
#   any mix of blocks that match whole, that fall back pair by pair, and of
#   tails and odd ends. Longer texts go through the same code one block at a
#   time; what changes past 32K units (the next part) is tried by the target's
#   check on long inputs, which repeats the input past 34K units.
# - recorder: one step per byte (a paste up to 14 bytes), so up to 127 steps:
#   far more than any state of the recorder needs (the separator choice, fewer
#   than two characters recorded, line markers, a CR LF at the end of the box,
#   the toolkit's nested clicks are all a few steps away; the seeds are 7 to
#   15 bytes), and enough typing for a box of several 32-unit blocks for HEX
#   To String. Longer inputs only repeat those states, while each HEX To
#   String step decodes an ever longer box, a cost that grows with the square
#   of the input's length; long texts are the decoder target's task.
# - textbox: a byte for the units wrapped between events, then one operation
#   per byte or a few, so up to some hundred edits, moves, undos and redos on
#   a text of up to a few thousand units: the merge rules of undo steps, the
#   line breaks and pairs a caret must not split, the rows kept through edits
#   and those found in slices of a few units are all a few operations away.
declare -A max_len=([decoder]=1024 [recorder]=128 [textbox]=512)
# Options of a target's own, apart by spaces. The text box's: no leak check
# after each input, where Qt's caches (fonts, glyphs) grow the heap and
# LeakSanitizer would scan it every time, which cut the run to a sixth of the
# inputs a second (AddressSanitizer and UndefinedBehaviorSanitizer still check
# every access, and the replay of the corpus under the asan preset checks for
# leaks at its end); and inputs of any length up to the longest from the
# start, as sequences of some hundred operations reach more states of the box
# than many short ones (docs/performance.md).
declare -A options=([decoder]="" [recorder]="" [textbox]="-detect_leaks=0 -len_control=0")

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(($(nproc) < 8 ? $(nproc) : 8))" >/dev/null

mkdir -p "$build/findings"
pids=()
for name in "${targets[@]}"; do
    # New inputs go to a work copy; the seeds in the repository stay as they are.
    work=$build/corpus-work/$name
    mkdir -p "$work"
    cp fuzz/corpus/"$name"/* "$work"/
    read -ra extra <<<"${options[$name]}"
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
        "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len="${max_len[$name]}" \
        -print_final_stats=1 "${extra[@]}" \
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
