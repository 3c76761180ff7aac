#!/usr/bin/env bash
# Runs one Windows test program under Wine: CTest's emulator for the Windows
# build.
# - Wine leaves the variables whose names start with QT_ out of a Windows
#   program's environment, so the ones CTest sets (QT_QPA_PLATFORM,
#   QT_SCALE_FACTOR) are set again inside, by cmd, before the program starts.
# - A QtTest program under Wine writes nothing to a standard output that is a
#   pipe, so its log goes to a file that is printed afterwards.
# cmd gets one command line without quotes (Wine would pass quotes on as \"),
# so paths, arguments and values must hold no blanks or cmd's & | < > ^.
#   wine_test.sh PROGRAM.exe [ARGUMENT...]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/../lib/wine_paths.sh"
exe=$1
shift
arguments=("$@")
log=
if grep -q --binary-files=text 'Using QtTest library' "$exe"; then
    log=$(mktemp "${TMPDIR:-/tmp}/quillmark-qtest.XXXXXX")
    arguments+=(-o "$(wine_windows_path "$log"),txt")
fi

command=""
while IFS='=' read -r name value; do
    command+="set $name=$value&& "
done < <(env | grep -E '^QT_[A-Z0-9_]+=' || true)
command+="$(wine_windows_path "$exe")"
for argument in "${arguments[@]}"; do
    command+=" $argument"
done

# Now and then, on a busy machine, Wine's cmd does not start the program
# ("Can't recognize '...' as an internal or external command"): the program
# never ran, so it is started again, up to twice more.
output=$(mktemp "${TMPDIR:-/tmp}/quillmark-wine.XXXXXX")
for attempt in 1 2 3; do
    wine cmd /c "$command" >"$output" 2>&1
    status=$?
    if ((status == 0)) || ! grep -q "^Can't recognize '" "$output" || [[ -s ${log:-/dev/null} ]]; then
        break
    fi
    echo "wine_test.sh: cmd did not start the program (attempt $attempt): $(head -c 300 "$output")" >&2
done
cat "$output"
rm -f "$output"
if [[ -n $log ]]; then
    cat "$log"
    rm -f "$log"
fi
exit "$status"
