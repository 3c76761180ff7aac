#!/usr/bin/env bash
# Runs one Windows test program under Wine: CTest's emulator for the Windows
# build. A QtTest program under Wine writes nothing to a standard output that
# is a pipe, so its log goes to a file that is printed afterwards.
#   wine_test.sh PROGRAM.exe [ARGUMENT...]
set -uo pipefail
exe=$1
shift
if grep -q --binary-files=text 'Using QtTest library' "$exe"; then
    log=$(mktemp "${TMPDIR:-/tmp}/quillmark-qtest.XXXXXX")
    wine "$exe" "$@" -o "$log,txt"
    status=$?
    cat "$log"
    rm -f "$log"
    exit "$status"
fi
exec wine "$exe" "$@"
