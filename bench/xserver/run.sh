#!/usr/bin/env bash
# Measures the program from outside, as a user meets it: builds the release
# preset, starts a private Xvfb and build/release/app/quillmark on it, sends it
# real X input (xdotool, the clipboard served by xclip) and times how long the
# window takes to answer a _NET_WM_PING sent right after each event (xping,
# built here from the tools shared beside the repository). No window manager:
# xping sends the ping to the client window itself.
# Not part of the test suite: it prints figures and never fails on them.
#   bench/xserver/run.sh                 every figure, 5 runs each (a few minutes)
#   QUILLMARK_XSERVER_RUNS=3 bench/xserver/run.sh
#   bench/xserver/run.sh large           the large figures: 16 and 64 MiB on one
#                                        line (QUILLMARK_XSERVER_HUGE=1: and
#                                        256 MiB), 1,000,000 short lines, copies,
#                                        undo, peak memory (3 runs each by default)
#   QUILLMARK_XSERVER_APP=path           measures another build of the program
#   QUILLMARK_XSERVER_CLIP_TYPE=type     the type xclip serves the clipboard's text as,
#                                        and reads copies back as: UTF8_STRING (the
#                                        default: as xclip, xsel, xterm and Qt's
#                                        programs offer it) or 'text/plain;charset=utf-8'
#                                        (as GTK's programs and browsers offer it too)
# Needs the Debian packages xvfb, xdotool, xclip, x11-utils (xdpyinfo) and
# libx11-dev (to build xping); QUILLMARK_XPING_SRC names another xping.c.
#
# Each figure is "answer": the time from the ping sent after the event to its
# reply, plus a second ping sent as soon as the first is answered, so that the
# repaint the event posted is done too. xping starts a millisecond or two
# after xdotool has sent the event, and the program starts on the event at
# once, so the answer can be short of the whole time by that much; "whole"
# runs from just before xdotool starts to the first reply, and includes
# starting xdotool and xping (the line "idle" shows that cost alone).
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
part=${1:-}
runs=${QUILLMARK_XSERVER_RUNS:-$([[ $part == large ]] && echo 3 || echo 5)}
xping_src=${QUILLMARK_XPING_SRC:-$repo/../shared/tools/xping.c}
out_dir=$repo/build/release/bench-xserver
app=${QUILLMARK_XSERVER_APP:-$repo/build/release/app/quillmark}
clip_type=${QUILLMARK_XSERVER_CLIP_TYPE:-UTF8_STRING}

for tool in Xvfb xdotool xclip xdpyinfo cc; do
    command -v "$tool" >/dev/null || {
        echo "bench/xserver/run.sh: $tool is missing (apt-get install xvfb xdotool xclip x11-utils libx11-dev)" >&2
        exit 2
    }
done
[[ -f $xping_src ]] || { echo "bench/xserver/run.sh: no $xping_src (set QUILLMARK_XPING_SRC)" >&2; exit 2; }

jobs=${QUILLMARK_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target quillmark >/dev/null
mkdir -p "$out_dir"
cc -O2 -o "$out_dir/xping" "$xping_src" -lX11
xping=$out_dir/xping

X_WORKDIR=$(mktemp -d)
# shellcheck source=tests/lib/x_session.sh
source tests/lib/x_session.sh
trap 'x_cleanup; rm -rf "$X_WORKDIR"' EXIT

x_start_xvfb 1024x768x24 || { echo "bench/xserver/run.sh: Xvfb would not start" >&2; exit 1; }

die() { echo "bench/xserver/run.sh: $*" >&2; exit 1; }

# Microseconds on the monotonic-enough wall clock of bash.
now_us() { echo "${EPOCHREALTIME/./}"; }

win=
# One ping; prints its milliseconds; fails past the limit (60 s).
ping_ms() { "$xping" "$win" 60000; }
# Waits until the window has nothing left to do.
settle() { ping_ms >/dev/null && ping_ms >/dev/null; }

start_app() {
    peak_before=0
    x_start_app "$app"
    win=$(x_wait_window "$MAIN_TITLE" 20) || die "no window \"$MAIN_TITLE\""
    x_focus "$win" || die "could not focus the main window"
    settle
}
stop_app() {
    stop_pid "$x_app_pid"
    x_app_pid=
}

# The figures: NAME -> the answers and the whole times of every run.
declare -A answers wholes limits
names=()

# measure NAME LIMIT_MS PREPARE COMMAND...: runs PREPARE (untimed, then
# settles), then COMMAND and the two pings, `runs` times.
measure() {
    local name=$1 limit=$2 prepare=$3 i t0 p1 p2 t1
    shift 3
    [[ -v "answers[$name]" ]] || names+=("$name")
    limits[$name]=$limit
    for ((i = 0; i < runs; i++)); do
        $prepare
        settle
        t0=$(now_us)
        "$@" >/dev/null
        p1=$(ping_ms) || die "$name: no answer within 60 s"
        t1=$(now_us)
        p2=$(ping_ms) || die "$name: no second answer"
        answers[$name]+="$(awk -v a="$p1" -v b="$p2" 'BEGIN { printf "%.1f", a + b }') "
        wholes[$name]+="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) / 1000 }') "
    done
}
record() { # NAME LIMIT VALUE: a figure measured some other way
    [[ -v "answers[$1]" ]] || names+=("$1")
    limits[$1]=$2
    answers[$1]+="$3 "
}

# "median (min-max)" of numbers.
stats() {
    tr ' ' '\n' <<<"$1" | sed '/^$/d' | sort -g | awk '
        { v[NR] = $1 }
        END {
            if (NR == 0) { print "-"; exit }
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.1f (%.1f-%.1f)", m, v[1], v[NR]
        }'
}
median() { stats "$1" | cut -d' ' -f1; }
# ratio NAME FIGURE REFERENCE: the median answer of FIGURE over that of
# REFERENCE, recorded as a figure of its own (without a limit).
ratio() {
    record "$1" 0 "$(awk -v a="$(median "${answers[$2]}")" -v b="$(median "${answers[$3]}")" \
        'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
}

key() { xdotool key --delay 0 "$@"; }
nothing() { :; }

# The hex of prose, $1 digits on one line, in file $2: codes 20 to 7A, each of
# which decodes to one character.
make_hex() {
    # (yes runs outside the pipeline: its SIGPIPE is no failure)
    head -c $(($1 / 2)) < <(yes 'the quick brown fox jumps over a lazy dog, seven hexagon codes wait in line.' |
        tr '\n' ' ') | od -An -v -tx1 | tr -d ' \n' | tr a-f A-F >"$2"
    [[ $(wc -c <"$2") -eq $1 ]] || die "could not make $1 digits of hex"
}

# Puts file $1 on the clipboard (xclip serves it from the background) and
# waits until the clipboard serves all of it.
clip_file() {
    local size i
    size=$(wc -c <"$1")
    xclip -selection clipboard -t "$clip_type" -i "$1" >/dev/null 2>&1
    for ((i = 0; i < 200; i++)); do
        [[ $(xclip -selection clipboard -o -t "$clip_type" 2>/dev/null | wc -c) -eq $size ]] && return 0
        sleep 0.05
    done
    die "the clipboard did not serve $1"
}

# Copies the focused box out (Ctrl+A Ctrl+C) and prints its length in bytes.
copied_length() {
    local i n
    printf '<nothing>' | xclip -selection clipboard -i >/dev/null 2>&1
    key ctrl+a ctrl+c
    settle
    for ((i = 0; i < 200; i++)); do
        n=$(xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null | wc -c)
        [[ $n -ne 9 ]] && { echo "$n"; return 0; }
        sleep 0.05
    done
    echo 9
}

clear_form() { key ctrl+l; }
to_start() { key ctrl+Home; }
to_end() { key ctrl+End; }
to_decode_button() { key Tab Tab Tab; }     # inp -> convert -> out -> Command1
back_to_inp() { key shift+Tab shift+Tab shift+Tab; }

print_figures() {
    echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores; $runs runs each"
    echo "Program: $app; the clipboard served as $clip_type"
    echo "Times in ms, median (min-max); answer: ping after the event (and a second ping); whole: from"
    echo "just before xdotool starts to the first reply (for copies and transfers: to the last byte read)."
    printf '%-62s %-24s %-24s %s\n' figure answer whole target
    for name in "${names[@]}"; do
        a=$(stats "${answers[$name]}")
        w=$(stats "${wholes[$name]:-}")
        limit=${limits[$name]}
        m=$(median "${answers[$name]}")
        result= # none for figures without a limit (0): transfers, pastes, copies, memory
        if [[ $name == *"characters in inp" ]]; then
            result="$( ((lost == 0)) && echo "none lost: met" || echo "keys LOST")"
        elif ((limit > 0)) && [[ $name != idle* ]]; then
            result="<= $limit: $(awk -v m="$m" -v l="$limit" 'BEGIN { print (m <= l ? "met" : "MISSED") }')"
        fi
        printf '%-62s %-24s %-24s %s\n' "$name" "$a" "$w" "$result"
    done
}

# whole_ms NAME COMMAND...: the wall time of COMMAND, from outside, as a
# figure's "whole" (and its answer), `runs` times after PREPARE.
timed() {
    local name=$1 prepare=$2 i t0 t1
    shift 2
    [[ -v "answers[$name]" ]] || names+=("$name")
    limits[$name]=0
    for ((i = 0; i < runs; i++)); do
        $prepare
        settle
        t0=$(now_us)
        "$@" >/dev/null
        t1=$(now_us)
        answers[$name]+="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) / 1000 }') "
    done
}

# The clipboard's text read out by another program, as a paste does it.
clip_out() { xclip -selection clipboard -o -t "$clip_type" 2>/dev/null | wc -c; }
# Ctrl+A Ctrl+C in the focused box, then another program reads the copy
# whole: asked again every 10 ms while the clipboard still holds what was
# there before.
copy_and_read() {
    key ctrl+a ctrl+c
    read_copy
}
# The same for the text from the second character to the end.
copy_part_and_read() {
    key ctrl+Home Right shift+ctrl+End ctrl+c
    read_copy
}
read_copy() {
    local n i
    for ((i = 0; i < 6000; i++)); do
        n=$(clip_out)
        [[ $n -ne 9 ]] && break
        sleep 0.01
    done
    [[ $n -eq $expect_copy ]] || die "a copy held $n bytes, not $expect_copy"
}
status_mb() { awk -v f="$1:" '$1 == f { printf "%.1f", $2 / 1000 }' "/proc/$x_app_pid/status"; }
# The program's peak memory since it started (VmHWM, which copied() resets,
# taken with the peaks before the resets).
peak_before=0
vmhwm() { awk -v a="$peak_before" -v b="$(status_mb VmHWM)" 'BEGIN { printf "%.1f", (a > b ? a : b) }'; }
# copied WHAT COMMAND...: runs COMMAND and records what its peak added to
# what the program held before it: the kernel's high-water mark is reset to
# the resident memory first (clear_refs), then read after COMMAND.
copied() {
    local what=$1 before
    shift
    peak_before=$(vmhwm)
    echo 5 >"/proc/$x_app_pid/clear_refs"
    before=$(status_mb VmRSS)
    "$@"
    record "memory added at the peak of the copies of $what read, MB" 0 \
        "$(awk -v a="$before" -v b="$(status_mb VmHWM)" 'BEGIN { printf "%.1f", b - a }')"
}
clear_clip() { printf '<nothing>' | xclip -selection clipboard -i >/dev/null 2>&1; }
select_delete() { key ctrl+a Delete; }

if [[ $part == large ]]; then
    sizes=(16 64)
    [[ -n ${QUILLMARK_XSERVER_HUGE:-} ]] && sizes+=(256)
    for size in "${sizes[@]}"; do
        digits=$((size * 1048576))
        make_hex "$digits" "$X_WORKDIR/hex"
        start_app
        clip_file "$X_WORKDIR/hex"
        timed "transfer alone (xclip -o | wc -c), $size MiB" nothing clip_out
        measure "paste (Ctrl+V) $size MiB on one line" 0 clear_form key ctrl+v
        ratio "paste against the transfer alone, $size MiB (medians)" \
            "paste (Ctrl+V) $size MiB on one line" "transfer alone (xclip -o | wc -c), $size MiB"
        record "peak, $size MiB pasted, MB (VmHWM)" 0 "$(vmhwm)"
        # HEX To String, then both boxes copied and read by another program.
        to_decode_button
        key space
        settle
        back_to_inp
        settle
        record "peak, $size MiB pasted and decoded, before the copies, MB (VmHWM)" 0 "$(vmhwm)"
        # A part (all of inp but its first digit), then each box whole.
        expect_copy=$((digits - 1))
        copied "inp but its first digit ($size MiB)" \
            timed "copy of inp but its first digit ($size MiB), read by xclip" clear_clip copy_part_and_read
        record "peak, $size MiB, after the part was copied and read, MB (VmHWM)" 0 "$(vmhwm)"
        expect_copy=$digits
        copied "inp ($size MiB)" \
            timed "copy of inp ($size MiB of hex), read by xclip" clear_clip copy_and_read
        key Tab Tab # to out
        settle
        expect_copy=$((digits / 2))
        copied "out ($((size / 2)) Mi characters)" \
            timed "copy of out ($((size / 2)) Mi characters), read by xclip" clear_clip copy_and_read
        key shift+Tab shift+Tab # back to inp
        settle
        record "peak, $size MiB pasted, decoded, both copied, MB (VmHWM)" 0 "$(vmhwm)"
        measure "key, $size MiB on one line, caret at start" 16 to_start key a
        measure "key, $size MiB on one line, caret at end" 16 to_end key a
        ((size == 16)) && measure "Ctrl+A, 16 MiB on one line" 10 to_start key ctrl+a
        measure "undo of Ctrl+A Delete, $size MiB on one line" 1000 select_delete key ctrl+z
        record "peak, $size MiB, after all of it, MB (VmHWM)" 0 "$(vmhwm)"
        stop_app
        rm -f "$X_WORKDIR/hex"
    done
    # The worst case for a box that holds its text one byte a unit while it
    # can: the largest line again with one character above U+00FF (a euro
    # sign) 1,000 digits before its end, so that the whole text is held two
    # bytes a unit.
    size=${sizes[-1]}
    digits=$((size * 1048576))
    make_hex "$digits" "$X_WORKDIR/hex"
    { head -c $((digits - 1000)) "$X_WORKDIR/hex"; printf '\xe2\x82\xac'; tail -c 1000 "$X_WORKDIR/hex"; } >"$X_WORKDIR/wide"
    rm -f "$X_WORKDIR/hex"
    start_app
    clip_file "$X_WORKDIR/wide"
    timed "transfer alone (xclip -o | wc -c), $size MiB, one wide character" nothing clip_out
    measure "paste (Ctrl+V) $size MiB, one wide character near the end" 0 clear_form key ctrl+v
    record "peak, $size MiB with one wide character pasted, MB (VmHWM)" 0 "$(vmhwm)"
    stop_app
    rm -f "$X_WORKDIR/wide"
    # 1,000,000 short lines, LF between them: 9 MB.
    head -c 8000000 < <(yes 'the quick brown fox jumps over a lazy dog' | tr '\n' ' ') |
        fold -w 8 >"$X_WORKDIR/lines"
    [[ $(awk 'END { print NR }' "$X_WORKDIR/lines") -eq 1000000 ]] || die "could not make 1,000,000 lines"
    start_app
    clip_file "$X_WORKDIR/lines"
    timed "transfer alone (xclip -o | wc -c), 1,000,000 lines" nothing clip_out
    measure "paste (Ctrl+V) 1,000,000 short lines" 0 clear_form key ctrl+v
    ratio "paste against the transfer alone, 1,000,000 lines (medians)" \
        "paste (Ctrl+V) 1,000,000 short lines" "transfer alone (xclip -o | wc -c), 1,000,000 lines"
    stop_app
    print_figures
    exit 0
fi

start_app
measure "idle: a Shift press and release" 16 nothing key shift

for size in 1 16; do
    digits=$((size * 1048576))
    make_hex "$digits" "$X_WORKDIR/hex$size"
    clip_file "$X_WORKDIR/hex$size"
    paste_limit=$((size == 1 ? 100 : 500))
    decode_limit=$((size == 1 ? 100 : 300))
    measure "paste (Ctrl+V) $size MiB on one line" "$paste_limit" clear_form key ctrl+v

    # The last paste stays in inp.
    to_decode_button
    measure "HEX To String, $size MiB on one line" "$decode_limit" nothing key space
    key shift+Tab # to out
    settle
    shown=$(copied_length)
    [[ $shown -eq $((digits / 2)) ]] || die "out holds $shown characters after HEX To String, not $((digits / 2))"
    key shift+Tab shift+Tab # to inp
    settle

    measure "key, $size MiB on one line, caret at start" 16 to_start key a
    measure "key, $size MiB on one line, caret at end" 16 to_end key a
    if ((size == 16)); then
        to_start
        measure "PgDn, 16 MiB on one line" 16 nothing key Next
        read -r x y < <(control_point inp 232 52)
        xdotool mousemove --window "$win" "$x" $(($(x_bar_height "$win") + y))
        # (xdotool click waits between the press and the release; the wheel step is the press)
        measure "wheel step, 16 MiB on one line" 16 nothing xdotool mousedown 5 mouseup 5
        measure "Ctrl+A then Ctrl+C, 16 MiB on one line" 300 to_start key ctrl+a ctrl+c
    fi
    held=$(copied_length)
    [[ $held -eq $((digits + 2 * runs)) ]] || die "inp holds $held characters, not $((digits + 2 * runs)): keys lost"
done

# A storm of keys: 4,000 characters typed with no delay into an empty inp;
# the figure runs from the last key sent to the answer, and no key may be lost.
storm=$(head -c 4000 < <(yes 'the quick brown fox jumps over a lazy dog' | tr '\n' ' '))
lost=0
for ((i = 0; i < runs; i++)); do
    clear_form
    settle
    xdotool type --delay 0 -- "$storm"
    t0=$(now_us)
    ping_ms >/dev/null || die "storm: no answer within 60 s"
    t1=$(now_us)
    record "storm of 4,000 keys: last key to answer" 1000 \
        "$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) / 1000 }')"
    n=$(copied_length)
    ((n == 4000)) || { lost=1; echo "storm run $((i + 1)): inp holds $n characters of 4000" >&2; }
    record "storm of 4,000 keys: characters in inp" 4000 "$n"
done
stop_app

# Peak memory: a fresh window, 16 MiB pasted into inp and decoded into out.
for ((i = 0; i < 3; i++)); do
    start_app
    record "peak memory at start, MB (VmHWM)" 0 \
        "$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1000 }' "/proc/$x_app_pid/status")"
    clip_file "$X_WORKDIR/hex16"
    key ctrl+v
    settle
    to_decode_button
    key space
    settle
    record "peak memory, 16 MiB pasted and decoded, MB (VmHWM)" 300 \
        "$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1000 }' "/proc/$x_app_pid/status")"
    stop_app
done

print_figures
