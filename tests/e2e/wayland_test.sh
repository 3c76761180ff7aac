#!/usr/bin/env bash
# End-to-end test of the built program under a real Wayland compositor: a
# private headless sway, the program started with no platform chosen (Qt
# picks Wayland), driven with Wayland's own tools. It runs the steps of the
# X11 test (e2e_steps.sh) and then what is Wayland's own: where About opens
# and what a second Help > About asks of the compositor.
#
# Usage: wayland_test.sh PATH/TO/quillmark
# Exit codes: 0 passed, 1 failed, 77 skipped (sway is not installed).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/../lib/wayland_session.sh"
# shellcheck source-path=SCRIPTDIR
source "$here/e2e_steps.sh"
test_program "$@"

wayland_require "Wayland end-to-end test"
test_program_built

WAYLAND_WORKDIR=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-wayland.XXXXXX")
CHECKS_SHOT=$PWD/e2e-wayland-failure.png
checks_shooter=wayland_screenshot

trap 'e2e_finish $? "$WAYLAND_WORKDIR" wayland_cleanup app sway pointer' EXIT
trap 'exit 1' INT TERM

# The main window's client area on the output: x, y (below the menu bar).
client_origin() {
    local line
    line=$(wayland_window "$MAIN_TITLE") || return 1
    awk -F '\t' -v client="$CLIENT_HEIGHT" '{ print $4, $5 + $7 - client }' <<<"$line"
}

# The steps' view of the compositor.
d_key() { wayland_key "$@"; }
d_type() { wayland_type "$1"; }
d_clip_put() {
    printf '%s' "$1" >"$WAYLAND_WORKDIR/clip.txt"
    wayland_selection_put "$WAYLAND_WORKDIR/clip.txt"
}
d_clip_put_file() { wayland_selection_put "$1"; }
# wl-copy names the text text/plain;charset=utf-8 already.
d_clip_put_utf8() { d_clip_put "$1"; }
d_clip_get_utf8() { d_clip_get; }
d_clip_get() { wayland_selection_get; }
d_primary_get() { wayland_selection_get --primary; }
d_click() {
    local x y
    read -r x y < <(client_origin) || return 1
    wayland_click_at $((x + $1)) $((y + $2)) "$3" "${4:-1}"
}
# Clicks the menu bar's first title ("File") and walks with the arrow keys:
# Down opens the keyboard navigation on the first item, Right moves to the
# next menu, Down to the next item, Return triggers it.
d_menu() {
    local x y keys=(Down) i
    read -r x y < <(client_origin) || return 1
    wayland_click_at $((x + 12)) $((y - 10)) 1 || return 1
    sleep 0.3
    for ((i = 0; i < $1; i++)); do keys+=(Right); done
    for ((i = 0; i < $2; i++)); do keys+=(Down); done
    wayland_key "${keys[@]}" Return
}
d_window_shown() { wayland_window "$1" "${2:-}" >/dev/null; }
d_window_count() { wayland_windows | awk -F '\t' -v title="$1" '$1 == title' | wc -l; }
d_app_running() { wayland_app_running; }
d_app_pid() { echo "$wayland_app_pid"; }
d_app_wait() { wait_status "$wayland_app_pid"; }

wayland_prepare || die "could not prepare the session's folders"
wayland_start_sway 1280x800 1 || die "sway is installed but would not start (see sway.log)"
wayland_start_app "$exe"
# A sanitizer build may take a while to start.
wayland_window "$MAIN_TITLE" 20 >/dev/null || die "no window \"$MAIN_TITLE\" within 20 s"
wayland_focus "$MAIN_TITLE"

steps_shared "$WAYLAND_WORKDIR"

# A Wayland client cannot place its windows: About opens where sway puts a
# floating window, in the middle of the output.
about=$(wayland_window "$ABOUT_TITLE") || true
check "About opens in the middle of the output, where sway puts it" "640 400" \
    "$(awk -F '\t' '{ print int($4 + $6 / 2), int($5 + $7 / 2) }' <<<"$about")"

# A second Help > About opens no second window and asks the compositor to
# activate the open one: sway marks it urgent (its default), or focuses it
# where its focus_on_window_activation says so.
about_state() { wayland_window "$ABOUT_TITLE" | awk -F '\t' '{ print "focused=" $2, "urgent=" $3 }'; }
about_state_is() { [[ $(about_state) == "$1" ]]; }
wayland_focus "$MAIN_TITLE"
d_menu 2 0 || die "could not open Help > About a second time"
wait_until 10 about_state_is "focused=false urgent=true" || true
check "a second Help > About shows one About window" 1 "$(d_window_count "$ABOUT_TITLE")"
check "a second Help > About: sway marks the open About urgent" "focused=false urgent=true" \
    "$(about_state)"
wayland_run swaymsg focus_on_window_activation focus >/dev/null
wayland_focus "$MAIN_TITLE"
d_menu 2 0 || die "could not open Help > About a third time"
wait_until 10 about_state_is "focused=true urgent=false" || true
check "with focus_on_window_activation focus, sway focuses the open About" \
    "focused=true urgent=false" "$(about_state)"

steps_exit

checks_summary e2e
