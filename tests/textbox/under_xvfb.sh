#!/usr/bin/env bash
# Runs a test program (the arguments) on Qt's xcb platform under a private
# Xvfb: for what the offscreen platform has not, the X primary selection and
# the clipboards of other programs. Exits 77 (skipped) only where Xvfb is not
# installed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tests/e2e/x_session.sh
source "$here/e2e/x_session.sh"

xs_require "X selection test" xclip xdpyinfo
XS_WORKDIR=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-xtest.XXXXXX")
trap 'xs_cleanup; rm -rf "$XS_WORKDIR"' EXIT
if ! xs_start_xvfb 1024x768x24; then
    echo "FAIL: no X server could be started (log: $XS_WORKDIR/xvfb.log)" >&2
    exit 1
fi
QT_QPA_PLATFORM=xcb "$@"
