#!/usr/bin/env bash
# Builds the bench preset (release) and runs every benchmark program in it.
# Not part of the test suite: it prints figures and never fails on them.
#   bench/run.sh              the core and the window benchmarks (offscreen)
#   bench/run.sh --xserver    and then the program measured from outside under a
#                             private Xvfb (bench/xserver/run.sh, release preset)
set -euo pipefail
cd "$(dirname "$0")/.."

xserver=0
case ${1:-} in
"") ;;
--xserver) xserver=1 ;;
*) echo "usage: bench/run.sh [--xserver]" >&2; exit 2 ;;
esac

jobs=$(($(nproc) < 8 ? $(nproc) : 8))
# One program per subsystem, in bench/<part>/quillmark_bench_<part>.
parts=(core ui)
programs=("${parts[@]/#/quillmark_bench_}")

scripts/install-deps.sh build run bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs" --target "${programs[@]}" >/dev/null

echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores"
for part in "${parts[@]}"; do
    # The window benchmarks use real widgets on the offscreen platform.
    QT_QPA_PLATFORM=offscreen "build/bench/bench/$part/quillmark_bench_$part"
done

if ((xserver)); then
    bench/xserver/run.sh
fi
