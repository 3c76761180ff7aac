#!/usr/bin/env bash
# End-to-end test of the built program: starts a private Xvfb, starts Quillmark
# on it, types into the input box with real X key events (xdotool), presses the
# buttons from the keyboard and reads the output box through the clipboard
# (xclip). It shows that the key events of a real X server reach the recorder
# with the right codes, and that the decoder, Clear Form and Exit work in the
# running program.
#
# Usage: e2e_test.sh PATH/TO/quillmark
# Exit codes: 0 passed, 1 failed, 77 skipped (no X server can be started here).
set -euo pipefail

if (($# != 1)); then
    echo "usage: $0 PATH/TO/quillmark" >&2
    exit 2
fi
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/x_session.sh"

xs_require "end-to-end test" xdotool xclip xdpyinfo setxkbmap xkbcomp
[[ -x $exe ]] || { echo "FAIL: no program at $exe" >&2; exit 1; }

XS_WORKDIR=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-e2e.XXXXXX")
passed=0
failed=0

finish() {
    local rc=$?
    if ((failed > 0 || rc != 0)); then
        # Leave a picture of the screen beside the test for whoever reads the log.
        if [[ -n $xs_xvfb_pid ]] && command -v import >/dev/null; then
            timeout 5 import -window root "$PWD/e2e-failure.png" 2>/dev/null &&
                echo "screen at the failure: $PWD/e2e-failure.png"
        fi
        for log in app xvfb xkbcomp; do
            [[ -s $XS_WORKDIR/$log.log ]] || continue
            echo "--- $log.log"
            tail -n 40 "$XS_WORKDIR/$log.log"
        done
    fi
    xs_cleanup
    rm -rf "$XS_WORKDIR"
}
trap finish EXIT
trap 'exit 1' INT TERM

die() {
    echo "FAIL: $*"
    failed=$((failed + 1))
    exit 1
}

# Compares one observed text with the expected one, exactly.
check() {
    local what=$1 expected=$2 actual=$3
    if [[ $actual == "$expected" ]]; then
        echo "ok    $what"
        passed=$((passed + 1))
    else
        echo "FAIL  $what"
        printf '      expected %q\n      actual   %q\n' "$expected" "$actual"
        failed=$((failed + 1))
    fi
}

# The text of the focused box, as Ctrl+A, Ctrl+C put it on the clipboard.
copied() {
    if ! xs_app_running; then
        printf '<the program has ended>'
        return
    fi
    xs_copy_focused || printf '<nothing reached the clipboard>'
}

# Focus moves inp -> convert -> out -> Command1 with Tab, back with Shift+Tab.
# Space presses the focused button.
tab() { xs_key Tab; }
back_tab() { xs_key shift+Tab; }

xs_start_xvfb 1024x768x24 || die "Xvfb is installed but would not start on any display :90 to :129"
xs_load_keymap || die "could not load the keyboard layout with é and U+4E2D"
xs_start_app "$exe"
# A sanitizer build may take a while to start.
main=$(xs_wait_window "$XS_MAIN_TITLE" 20) || die "no window \"$XS_MAIN_TITLE\" within 20 s"
xs_focus "$main" || die "could not give the main window the keyboard focus"

# Encoding, with No Space (the separator at start). The focus starts in inp.
# Left, Right, Delete at the end, Shift and F2 yield no character; Ctrl+V
# records 22 (16) and pastes "zz", which is not recorded.
xs_clip_set "zz" || die "could not put text on the clipboard"
xs_type "Hi"
xs_key Return
xs_type "Jo"
xs_key BackSpace
xs_type "é中"
xs_key Left Right Delete shift F2 ctrl+v
tab && xs_key space # String To HEX
tab
check "keys H i Enter J o Backspace é 中 Ctrl+V give their codes" \
    $'4869\r\n4AE94E2D16' "$(copied)"
back_tab && back_tab
check "the input box holds the typed and the pasted text" $'Hi\r\nJé中zz' "$(copied)"
# Ctrl+A and Ctrl+C have just been pressed in inp: they record 1 and 3.
tab && xs_key space
tab
check "Ctrl+A and Ctrl+C in the input box record 1 and 3" \
    $'4869\r\n4AE94E2D1613' "$(copied)"

# Clear Form empties both boxes and the recording; the decoder then reads only
# what is typed afterwards, and the recording holds the digits' own codes.
xs_key ctrl+l
back_tab && back_tab
xs_type "48656C6C6F"
tab && tab && tab && xs_key space # HEX To String
back_tab
check "HEX To String decodes 48656C6C6F after Ctrl+L" "Hello" "$(copied)"
back_tab && xs_key space
tab
check "after Ctrl+L the recording starts afresh" "34383635364336433646" "$(copied)"

# Codes above 7F follow the code page; E9 (é) lies above B7 and never decodes.
xs_key ctrl+l
back_tab && back_tab
xs_type "48E9B780"
tab && tab && tab && xs_key space
back_tab
check "HEX To String: E9 gives nothing, B7 gives ·, 80 gives €" "H·€" "$(copied)"

# The output box holds exactly what was decoded, and copies it exactly: A0 is
# a no-break space (UTF-8 c2 a0 on the clipboard, not a blank), and the
# one-digit tail D is a lone CR (0d, not a line feed).
clip_bytes() {
    timeout "$XS_TIMEOUT" xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null |
        od -An -v -tx1 | xargs
}
decode_and_copy() {
    xs_key ctrl+l
    back_tab && back_tab
    xs_type "$1"
    tab && tab && tab && xs_key space # HEX To String
    back_tab
    xs_copy_focused >/dev/null || true
    clip_bytes
}
check "HEX To String of 41A042 copies as 41 c2 a0 42" "41 c2 a0 42" "$(decode_and_copy 41A042)"
check "HEX To String of 41D copies as 41 0d" "41 0d" "$(decode_and_copy 41D)"

# Selecting with the mouse sets the X primary selection, and a middle click
# pastes it into the input box: a word double-clicked in the output box goes
# in where the input box is clicked (here after its text). The mouse records
# nothing.
bar=$(($(timeout "$XS_TIMEOUT" xdotool getwindowgeometry --shell "$main" | sed -n 's/^HEIGHT=//p') - XS_CLIENT_HEIGHT))
decode_and_copy 48656C6C6F >/dev/null
# out's first word (out at 24,176 of the client area, its text 5 px in), then
# the right end of inp's first row (inp at 24,32).
timeout "$XS_TIMEOUT" xdotool mousemove --window "$main" 36 $((bar + 176 + 11)) click --repeat 2 --delay 80 1
timeout "$XS_TIMEOUT" xdotool mousemove --window "$main" 460 $((bar + 32 + 11)) click 2
check "a word selected in out is pasted into inp by a middle click" "48656C6C6FHello" "$(copied)"
xs_key Tab && xs_key space # String To HEX
xs_key Tab
# The typed digits' codes, then 1 and 3 from Ctrl+A, Ctrl+C in inp: nothing of the mouse.
check "the mouse records nothing" "3438363536433643364613" "$(copied)"

# A hex dump of 16 MiB on one line, pasted into the input box: the window
# shows it and answers at once, and the decoder reads all of it. The time from
# Ctrl+V until the next answer (String To HEX of the recording, copied out) is
# reported, not checked: the machine may be busy.
hex_file=$XS_WORKDIR/dump.hex
python3 -c "import sys; sys.stdout.write('41' * 8388608)" >"$hex_file"
timeout "$XS_TIMEOUT" xclip -selection clipboard -i <"$hex_file" >/dev/null 2>&1
xs_key ctrl+l
back_tab && back_tab
started=$(date +%s%N)
xs_key ctrl+v
tab && xs_key space # String To HEX: the recording holds Ctrl+V's code
tab
pasted_answer=$(copied)
echo "note  16 MiB pasted on one line: the window answered after $((($(date +%s%N) - started) / 1000000)) ms (clipboard transfer included)"
check "Ctrl+V of 16 MiB records 16" "16" "$pasted_answer"
tab && xs_key space # HEX To String
back_tab
xs_copy_focused >/dev/null || true
decoded_length=$(timeout "$XS_TIMEOUT" xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null | wc -c)
check "16 MiB of hex decode into 8 Mi characters" 8388608 "$decoded_length"
xs_key ctrl+l

# Help > About opens the About window; File > Exit then ends the program.
xs_menu "$main" 2 0 || die "could not open Help > About"
about=$(xs_wait_window "$XS_ABOUT_TITLE") || true
check "Help > About shows the window \"$XS_ABOUT_TITLE\"" yes "$([[ -n $about ]] && echo yes)"
xs_menu "$main" 0 0 || die "could not open File > Exit"
for ((i = 0; i < 100; i++)); do
    xs_app_running || break
    sleep 0.05
done
if xs_app_running; then
    check "File > Exit ends the program while About is open" "ended" "still running after 5 s"
else
    status=0
    wait "$xs_app_pid" || status=$?
    xs_app_pid=
    check "File > Exit ends the program while About is open, with status 0" 0 "$status"
fi

echo "e2e: $passed passed, $failed failed"
((failed == 0))
