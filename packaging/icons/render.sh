#!/usr/bin/env bash
# Renders quillmark.svg into the PNG sizes of the application icon
# (32-bit RGBA, transparent outside the rounded square). The PNGs are kept in
# the repository; run this after changing the drawing. Needs rsvg-convert
# (Debian package librsvg2-bin).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
svg="$here/quillmark.svg"

# The sizes, one a line, are those the build installs and the program loads.
for size in $(cat "$here/sizes"); do
    png="$here/quillmark-$size.png"
    rsvg-convert --width "$size" --height "$size" --format png --output "$png" "$svg"
    echo "$png"
done
