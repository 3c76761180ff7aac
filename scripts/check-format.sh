#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it
# under .clang-format; lists the files that differ. Run it with --fix to
# format them in place.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(git ls-files '*.cpp' '*.h')

if [[ ${1:-} == --fix ]]; then
    "$clang_format" -i "${files[@]}"
    exit 0
fi

drift=()
for file in "${files[@]}"; do
    if ! "$clang_format" --dry-run -Werror "$file" 2>/dev/null; then
        drift+=("$file")
    fi
done
if ((${#drift[@]} > 0)); then
    echo "Not formatted as .clang-format says (scripts/check-format.sh --fix formats them):"
    printf '  %s\n' "${drift[@]}"
    exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
