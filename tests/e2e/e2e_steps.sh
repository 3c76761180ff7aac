# shellcheck shell=bash
# The end-to-end steps that the X11 and the Wayland test share: what they
# type, press and read, and what they expect. Sourced by e2e_test.sh and
# wayland_test.sh, each of which drives its own display server through these
# functions (client coordinates are those of the main window below its menu
# bar; keys are named as xdotool names them, "ctrl+v", "shift+Tab"):
#
#   d_key KEY...           presses keys, one after the other
#   d_type TEXT            types text
#   d_clip_put TEXT        puts TEXT on the clipboard
#   d_clip_put_file FILE   puts the contents of FILE on the clipboard
#   d_clip_put_utf8 TEXT   puts TEXT on the clipboard as text/plain;charset=utf-8
#                          alone (as GTK's programs and browsers name it)
#   d_clip_get_utf8        prints the clipboard's text of that type
#   d_clip_get             prints the clipboard's text, as it is
#   d_primary_get          prints the primary selection's text, as it is
#   d_click X Y BUTTON [COUNT]  clicks in the main window's client area
#   d_menu MENU ITEM       triggers item ITEM of menu MENU (0 File, 1 Option, 2 Help)
#   d_window_shown TITLE [SECONDS]  waits until a window of that title shows
#   d_window_count TITLE   how many windows of that title show
#   d_app_pid              the program's process id
#   d_app_running          whether the program still runs
#   d_app_wait             waits for the program's end and prints its status
#
# The checks are those of tests/lib/checks.sh (the caller names CHECKS_SHOT
# and, off X, the checks_shooter). Controls are clicked by name
# (tests/lib/controls.sh, sourced with the session).

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../lib/checks.sh"

# Ends the test (run on EXIT with the exit status as $1): on a failure, a
# picture of the screen (unless a failed check took one already) and the last
# lines of the logs named after $4 (LOG.log in the folder $2); then the
# session's cleanup ($3) and the removal of the folder.
e2e_finish() {
    local rc=$1 workdir=$2 cleanup=$3
    shift 3
    checks_report "$rc" "$workdir" "$@" || true
    "$cleanup"
    rm -rf "$workdir"
}

# The processor time the program has used, in milliseconds.
cpu_ms() {
    awk -v tick="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / tick) }' \
        "/proc/$(d_app_pid)/stat" 2>/dev/null
}

# Waits until the program has used no processor time for 0.3 s (up to 30 s):
# keys sent while it is still busy with a long paste may reach a keyboard it
# has not yet taken in.
settle() {
    local last='' now i
    for ((i = 0; i < 100; i++)); do
        now=$(cpu_ms) || return 0
        [[ $now == "$last" ]] && return 0
        last=$now
        sleep 0.3
    done
}

# Puts $1 on the clipboard and waits until the clipboard serves it.
clip_set() {
    d_clip_put "$1" || return 1
    wait_until 5 clip_is "$1"
}
clip_is() { [[ $(d_clip_get) == "$1" ]]; }

# Selects the whole text of the focused box with Ctrl+A, copies it with Ctrl+C
# and prints what reached the clipboard. Fails when nothing was copied.
copy_focused() {
    local sentinel="<nothing copied $RANDOM>"
    clip_set "$sentinel" || return 1
    d_key ctrl+a ctrl+c || return 1
    wait_until 5 clip_other_than "$sentinel"
}
# Prints the clipboard's text when it holds one other than $1.
clip_other_than() {
    local text
    text=$(d_clip_get; printf x) || return 1
    text=${text%x}
    [[ -n $text && $text != "$1" ]] && printf '%s' "$text"
}

# The text of the focused box, as Ctrl+A, Ctrl+C put it on the clipboard.
copied() {
    if ! d_app_running; then
        printf '<the program has ended>'
        return
    fi
    copy_focused || printf '<nothing reached the clipboard>'
}

clip_bytes() { d_clip_get | od -An -v -tx1 | xargs; }

# Focus moves inp -> convert -> out -> Command1 with Tab, back with Shift+Tab.
# Space presses the focused button.
tab() { d_key Tab; }
back_tab() { d_key shift+Tab; }

# Encoding, with No Space (the separator at start). The focus starts in inp.
# Left, Right, Delete at the end, Shift and F2 yield no character; Ctrl+V
# records 22 (16) and pastes "zz", which is not recorded.
steps_encode() {
    clip_set "zz" || die "could not put text on the clipboard"
    d_type "Hi"
    d_key Return
    d_type "Jo"
    d_key BackSpace
    d_type "é中"
    d_key Left Right Delete shift F2 ctrl+v
    tab && d_key space # String To HEX
    tab
    check "keys H i Enter J o Backspace é 中 Ctrl+V give their codes" \
        $'4869\r\n4AE94E2D16' "$(copied)"
    back_tab && back_tab
    check "the input box holds the typed and the pasted text" $'Hi\r\nJé中zz' "$(copied)"
    # Ctrl+A and Ctrl+C have just been pressed in inp: they record 1 and 3.
    tab && d_key space
    tab
    check "Ctrl+A and Ctrl+C in the input box record 1 and 3" \
        $'4869\r\n4AE94E2D1613' "$(copied)"
}

# Clear Form empties both boxes and the recording; the decoder then reads only
# what is typed afterwards, and the recording holds the digits' own codes.
# Codes above 7F follow the code page; E9 (é) lies above B7 and never decodes.
steps_decode() {
    d_key ctrl+l
    back_tab && back_tab
    d_type "48656C6C6F"
    tab && tab && tab && d_key space # HEX To String
    back_tab
    check "HEX To String decodes 48656C6C6F after Ctrl+L" "Hello" "$(copied)"
    back_tab && d_key Return # Enter presses the focused button as Space does
    tab
    check "after Ctrl+L the recording starts afresh" "34383635364336433646" "$(copied)"

    d_key ctrl+l
    back_tab && back_tab
    d_type "48E9B780"
    tab && tab && tab && d_key space
    back_tab
    check "HEX To String: E9 gives nothing, B7 gives ·, 80 gives €" "H·€" "$(copied)"
}

# Types $1 into the emptied input box, presses HEX To String and copies the
# output box; the focus ends in out.
decode_and_copy() {
    d_key ctrl+l
    back_tab && back_tab
    d_type "$1"
    tab && tab && tab && d_key space # HEX To String
    back_tab
    copy_focused >/dev/null || true
}

# The output box holds exactly what was decoded, and copies it exactly: A0 is
# a no-break space (UTF-8 c2 a0 on the clipboard, not a blank), and the
# one-digit tail D is a lone CR (0d, not a line feed).
steps_exact_copy() {
    decode_and_copy 41A042
    check "HEX To String of 41A042 copies as 41 c2 a0 42" "41 c2 a0 42" "$(clip_bytes)"
    decode_and_copy 41D
    check "HEX To String of 41D copies as 41 0d" "41 0d" "$(clip_bytes)"
}

# The separator panel: Option > Text Output, the option button $1 clicked
# (on its caption), Apply.
choose_separator() {
    d_menu 1 0 || die "could not open Option > Text Output"
    sleep 0.3
    control_click d_click "$1" 36 mid 1
    control_click d_click apply mid mid 1 # back to the input panel, both boxes empty
    sleep 0.3
}
# Dash chosen with the mouse, then back to No Space the same way.
steps_separators() {
    choose_separator oSpace1 # Dash
    control_click d_click inp 176 28 1
    d_type "Hi!"
    tab && d_key space # String To HEX
    tab
    check "with Dash chosen, H i ! record as 48-69-21" "48-69-21" "$(copied)"
    choose_separator oSpace3 # No Space
    control_click d_click inp 176 28 1
    d_type "Hi!"
    tab && d_key space
    tab
    check "Apply empties the boxes; with No Space, H i ! record as 486921" "486921" "$(copied)"
}

# Selecting with the mouse sets the primary selection, and a middle click
# pastes it into the input box: a word double-clicked in the output box goes
# in where the input box is clicked (here after its text). The mouse records
# nothing.
steps_primary_selection() {
    decode_and_copy 48656C6C6F
    # out's first word (its text starts 5 px in), then the right end of inp's
    # first row.
    control_click d_click out 12 11 1 2
    check "a word double-clicked in out is the primary selection" "Hello" "$(d_primary_get)"
    control_click d_click inp 436 11 2
    check "a word selected in out is pasted into inp by a middle click" "48656C6C6FHello" "$(copied)"
    d_key Tab && d_key space # String To HEX
    d_key Tab
    # The typed digits' codes, then 1 and 3 from Ctrl+A, Ctrl+C in inp: nothing of the mouse.
    check "the mouse records nothing" "3438363536433643364613" "$(copied)"
}

# What a paste puts into the input box, as hex bytes of its copy: the
# clipboard's text put there by $1 (d_clip_put or d_clip_put_utf8), read
# back by $2, is $3.
pasted_bytes() {
    local put=$1 get=$2 text=$3
    "$put" "$text" || return 1
    wait_until 5 clip_served "$get" "$text" || return 1
    d_key ctrl+l ctrl+v
    copied | od -An -v -tx1 | xargs
}
clip_served() { [[ $("$1"; printf x) == "$2x" ]]; }

# Pasted text, as the box holds it: line breaks of each kind become CR LF, a
# byte order mark at the very start is dropped (as Qt's own text boxes drop
# it), Latin-1 and wider units come through exactly, whichever type the
# clipboard names the text by. The focus is in the input box.
steps_paste_forms() {
    local latin=$'\xEF\xBB\xBFa\nb\rc\r\nd\xC3\xA9' wide=$'\n\xEF\xBB\xBFx\n\xE2\x82\xAC\r'
    local latin_held='61 0d 0a 62 0d 0a 63 0d 0a 64 c3 a9'
    local wide_held='0d 0a ef bb bf 78 0d 0a e2 82 ac 0d 0a'
    check "Latin-1 text with breaks of each kind, pasted as UTF-8 by name" "$latin_held" \
        "$(pasted_bytes d_clip_put_utf8 d_clip_get_utf8 "$latin")"
    check "text with a unit above U+00FF, pasted as UTF-8 by name" "$wide_held" \
        "$(pasted_bytes d_clip_put_utf8 d_clip_get_utf8 "$wide")"
    check "Latin-1 text with breaks of each kind, pasted as the clipboard's text" "$latin_held" \
        "$(pasted_bytes d_clip_put d_clip_get "$latin")"
    d_key ctrl+l
}

# A hex dump of 16 MiB on one line, pasted into the input box: the window
# shows it and answers at once, and the decoder reads all of it. What the
# paste cost is reported, not checked (the machine may be busy): the
# processor time the program spent on it, the clipboard's transfer included,
# and the time from Ctrl+V until the next answer (String To HEX of the
# recording, copied out), which includes the tools' own pauses. $1 is a
# scratch folder.
steps_big_paste() {
    local hex_file=$1/dump.hex started cpu pasted_answer
    python3 -c "import sys; sys.stdout.write('41' * 8388608)" >"$hex_file"
    d_clip_put_file "$hex_file" || die "could not put 16 MiB on the clipboard"
    d_key ctrl+l
    back_tab && back_tab
    settle
    started=$(date +%s%N)
    cpu=$(cpu_ms)
    d_key ctrl+v
    settle
    cpu=$(($(cpu_ms) - cpu))
    tab && d_key space # String To HEX: the recording holds Ctrl+V's code
    tab
    pasted_answer=$(copied)
    echo "note  16 MiB pasted on one line: $cpu ms of the program's processor time; the window" \
        "answered after $((($(date +%s%N) - started) / 1000000)) ms"
    check "Ctrl+V of 16 MiB records 16" "16" "$pasted_answer"
    tab && d_key space # HEX To String
    settle
    back_tab
    copy_focused >/dev/null || true
    check "16 MiB of hex decode into 8 Mi characters" 8388608 "$(d_clip_get | wc -c)"
    d_key ctrl+l
}

# Help > About opens the About window.
steps_about() {
    d_menu 2 0 || die "could not open Help > About"
    check "Help > About shows the window \"$ABOUT_TITLE\"" yes \
        "$(d_window_shown "$ABOUT_TITLE" && echo yes)"
}

# Every step above, in turn; $1 is a scratch folder.
steps_shared() {
    steps_encode
    steps_decode
    steps_exact_copy
    steps_separators
    steps_primary_selection
    steps_big_paste "$1"
    back_tab && back_tab
    steps_paste_forms
    steps_about
}

app_ended() { ! d_app_running; }

# File > Exit ends the program, the About window open or not.
steps_exit() {
    local status
    d_menu 0 0 || die "could not open File > Exit"
    wait_until 5 app_ended || true
    if d_app_running; then
        check "File > Exit ends the program while About is open" "ended" "still running after 5 s"
    else
        status=$(d_app_wait)
        check "File > Exit ends the program while About is open, with status 0" 0 "$status"
    fi
}
