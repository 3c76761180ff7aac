#!/usr/bin/env bash
# Renders quillmark.svg into the PNG sizes of the application icon
# (32-bit RGBA, transparent outside the rounded square). The PNGs are kept in
# the repository; run this after changing the drawing. Needs rsvg-convert
# (Debian package librsvg2-bin).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
svg="$here/quillmark.svg"

for size in 128 96 72 64 48 32 24 16; do
    png="$here/quillmark-$size.png"
    rsvg-convert --width "$size" --height "$size" --format png --output "$png" "$svg"
    echo "$png"
done
