#!/usr/bin/env bash
# Builds the window benchmarks (release) and runs them through real widgets on
# the offscreen platform. Not part of the test suite: it prints figures and
# never fails on them.
#   bench/ui/run.sh              everything (about four minutes, most of it Qt's
#                                own box, the reference, with 16 MiB on one line)
#   bench/ui/run.sh windows      the window figures only
#   bench/ui/run.sh startup      start-up and peak memory only
#   bench/ui/run.sh GROUP        one group: keys, typing, paste, decode, scroll,
#                                copy or encode
# The build goes to build/bench, the bench preset's folder, unless
# QUILLMARK_BENCH_DIR names another.
set -euo pipefail
cd "$(dirname "$0")/../.."

dir=${QUILLMARK_BENCH_DIR:-build/bench}
jobs=${QUILLMARK_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DQUILLMARK_WERROR=ON -DQUILLMARK_BUILD_TESTS=OFF \
    -DQUILLMARK_BUILD_BENCH=ON -DQUILLMARK_BUILD_UI=ON >/dev/null
cmake --build "$dir" -j "$jobs" --target quillmark_bench_ui >/dev/null

# A private runtime folder, so that Qt does not warn about a missing one in
# every start-up child.
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores"
QT_QPA_PLATFORM=offscreen "$dir/bench/ui/quillmark_bench_ui" "$@"
