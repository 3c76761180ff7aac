# shellcheck shell=bash
# Helpers that run Quillmark under a private X server and drive it with real X
# input events: the session of the X tests, the IME and AT-SPI sessions, the
# Wine session's display, scripts/screenshots.sh and bench/xserver.
#
# Every wait is bounded: X tools run under `timeout`, and waits have deadlines
# (wait_until). The caller makes X_WORKDIR (a scratch folder for logs: x_workdir)
# and calls x_cleanup on exit.

X_TIMEOUT=${X_TIMEOUT:-10} # seconds for one X tool call or one wait
X_KEY_DELAY=${X_KEY_DELAY:-30} # milliseconds between two synthetic keys

x_xvfb_pid=
x_app_pid=

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/controls.sh"

# Checks what a test ($1, named in the message) needs before it starts: exits
# 77 (skipped) where Xvfb is not installed at all, 1 where one of the other
# tools ($2 and on) is missing.
x_require() {
    skip_without Xvfb "Xvfb is not installed, so no X server can be started for the" \
        "$1 (scripts/install-deps.sh installs it)."
    shift
    require_tools "$@"
}

# Makes the test's scratch folder X_WORKDIR, named after $1
# (quillmark-$1.XXXXXX), with a private runtime folder in it.
x_workdir() {
    X_WORKDIR=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-$1.XXXXXX")
    mkdir -m 700 "$X_WORKDIR/runtime"
}

# Starts the test's Xvfb with the screen $1 (1024x768x24 unless told), or
# fails the test at once: Xvfb is there (x_require) but would not start.
x_start_display() {
    x_start_xvfb "${1:-1024x768x24}" ||
        die "Xvfb is installed but would not start on any display :90 to :129 (xvfb.log)"
}

# Starts Xvfb on the first free display from :90 upwards and exports DISPLAY.
# $1 is the screen, WIDTHxHEIGHTxDEPTH. Returns 2 when there is no Xvfb at all,
# 1 when none of the displays could be started.
x_start_xvfb() {
    local screen=$1 d
    command -v Xvfb >/dev/null || return 2
    for ((d = 90; d < 130; d++)); do
        [[ -e /tmp/.X$d-lock || -e /tmp/.X11-unix/X$d ]] && continue
        Xvfb ":$d" -screen 0 "$screen" -nolisten tcp -noreset \
            >"$X_WORKDIR/xvfb.log" 2>&1 </dev/null &
        x_xvfb_pid=$!
        # Another server may take the display between the check and the start:
        # then ours exits, and the lock file names the other one.
        wait_until 10 x_xvfb_settled "$d"
        if kill -0 "$x_xvfb_pid" 2>/dev/null && x_display_answers "$d"; then
            export DISPLAY=":$d"
            # The display the tests started, where a failure may be shot
            # (tests run inside the session inherit it).
            export QUILLMARK_TEST_DISPLAY=$DISPLAY
            unset WAYLAND_DISPLAY
            log_line "Xvfb is up on $DISPLAY ($screen)"
            return 0
        fi
        stop_pid "$x_xvfb_pid"
        x_xvfb_pid=
    done
    return 1
}

# Whether the Xvfb started here answers on display $1, or has ended.
x_xvfb_settled() { ! kill -0 "$x_xvfb_pid" 2>/dev/null || x_display_answers "$1"; }
x_display_answers() {
    x_lock_is_ours "$1" && timeout "$X_TIMEOUT" xdpyinfo -display ":$1" >/dev/null 2>&1
}

# Whether the lock file of display $1 names the Xvfb started here.
x_lock_is_ours() {
    local owner
    owner=$(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock") || return 1
    [[ $owner == "$x_xvfb_pid" ]]
}

x_cleanup() {
    stop_pid "$x_app_pid"
    x_app_pid=
    # Any xclip still serving a selection exits with the server.
    stop_pid "$x_xvfb_pid"
    x_xvfb_pid=
    unset QUILLMARK_TEST_DISPLAY
}

# A picture of the whole screen into $1 (PNG), on the display a test started
# only (never on one it merely found in its environment).
x_screenshot() {
    [[ -n ${QUILLMARK_TEST_DISPLAY:-} && ${DISPLAY:-} == "$QUILLMARK_TEST_DISPLAY" ]] &&
        command -v import >/dev/null && timeout 5 import -window root "$1"
}

# Puts é on the key left of Z (the ISO key of a European keyboard) and U+4E2D on
# F13, so that both come from ordinary keys of the layout rather than from a key
# that xdotool rebinds for the moment of one press. Load it before the program
# starts, so the program reads the final layout.
x_load_keymap() {
    local extra='key <LSGT> { [ eacute, Eacute ] }; key <FK13> { [ U4E2D ] };'
    setxkbmap -print |
        sed "s|\(xkb_symbols *{ *include \"[^\"]*\"\)|\1 $extra|" |
        xkbcomp -w 0 - "$DISPLAY" 2>>"$X_WORKDIR/xkbcomp.log"
}

# Starts the program ($1) on the private display.
x_start_app() {
    local runtime=$X_WORKDIR/runtime
    mkdir -p "$runtime" && chmod 700 "$runtime"
    env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        "$1" >"$X_WORKDIR/app.log" 2>&1 </dev/null &
    x_app_pid=$!
}

x_app_running() { [[ -n $x_app_pid ]] && kill -0 "$x_app_pid" 2>/dev/null; }

# Prints the id of the visible window whose title is exactly $1, waiting for it
# up to $2 seconds (X_TIMEOUT by default). Each try is one search: a search
# ends on the first X error, such as that of a window destroyed while it was
# being read (Wine makes and destroys windows while a program starts), so a
# single `xdotool search --sync` would end the whole wait.
x_wait_window() { wait_until "${2:-$X_TIMEOUT}" x_find_window "$1"; }
x_find_window() {
    local id
    id=$(timeout "$X_TIMEOUT" xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [[ -n $id ]] && echo "$id"
}

x_key() { timeout "$X_TIMEOUT" xdotool key --delay "$X_KEY_DELAY" "$@"; }
# xdotool reads the text in the locale's encoding: UTF-8, whatever the caller's
# locale is (a bare POSIX locale makes it refuse "é" as an invalid sequence).
x_type() { LC_ALL=C.UTF-8 timeout "$X_TIMEOUT" xdotool type --delay "$X_KEY_DELAY" -- "$1"; }

# Gives window $1 the keyboard focus (no window manager does it here).
x_focus() { wait_until "$X_TIMEOUT" x_focus_once "$1"; }
x_focus_once() { timeout 5 xdotool windowraise "$1" windowfocus --sync "$1" 2>/dev/null; }

# The clipboard's text, trailing line breaks included.
x_clip_get() {
    local text
    text=$(timeout "$X_TIMEOUT" xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null &&
        printf x) || return 1
    printf '%s' "${text%x}"
}

# Keys and selections as the shared steps (e2e_steps.sh) ask for them.
d_key() { x_key "$@"; }
d_type() { x_type "$1"; }
# xclip stays in the background to serve the selection; keep it off our pipes.
d_clip_put() { printf '%s' "$1" | timeout "$X_TIMEOUT" xclip -selection clipboard -i >/dev/null 2>&1; }
d_clip_put_file() { timeout "$X_TIMEOUT" xclip -selection clipboard -i <"$1" >/dev/null 2>&1; }
d_clip_put_utf8() {
    printf '%s' "$1" |
        timeout "$X_TIMEOUT" xclip -selection clipboard -t 'text/plain;charset=utf-8' -i >/dev/null 2>&1
}
d_clip_get_utf8() {
    timeout "$X_TIMEOUT" xclip -selection clipboard -o -t 'text/plain;charset=utf-8' 2>/dev/null
}
d_clip_get() { x_clip_get; }
d_primary_get() { timeout "$X_TIMEOUT" xclip -selection primary -o -t UTF8_STRING 2>/dev/null; }

# How many windows of the program are visible. A search that an X error ended
# (a window gone while it was read) counts nothing: it is made again.
x_count_windows() { wait_until "$X_TIMEOUT" x_count_windows_once; }
x_count_windows_once() {
    local found count
    found=$(timeout "$X_TIMEOUT" xdotool search --onlyvisible --pid "$x_app_pid" 2>&1)
    (($? <= 1)) && [[ $found != *"X Error"* ]] || return 1
    count=$(grep -c '^[0-9]' <<<"$found") || true
    echo "$count"
}
x_more_windows_than() { (($(x_count_windows) > $1)); }

# The height of main window $1's menu bar: the window's height above its
# client area (20 where the window's height cannot be read).
x_bar_height() {
    local height bar
    height=$(timeout "$X_TIMEOUT" xdotool getwindowgeometry --shell "$1" | sed -n 's/^HEIGHT=//p')
    bar=$((${height:-0} - CLIENT_HEIGHT))
    ((bar >= 10)) || bar=20
    echo "$bar"
}

# Clicks button $4 ($5 times, 1 unless told) at $2,$3 of main window $1's
# client area.
x_client_click() {
    local bar
    bar=$(x_bar_height "$1")
    timeout "$X_TIMEOUT" xdotool mousemove --window "$1" "$2" $((bar + $3)) \
        click --repeat "${5:-1}" --delay 80 "$4"
}

# Opens menu number $2 (0 File, 1 Option, 2 Help) of main window $1 and
# triggers its item number $3. The menu titles have no access keys, so this
# clicks "File" and walks with the arrow keys: Down opens the keyboard
# navigation on the first item, Right moves to the next menu, Down to the next
# item, Return triggers it.
x_menu() {
    local win=$1 menu=$2 item=$3 bar keys=(Down) shown i
    bar=$(x_bar_height "$win")
    shown=$(x_count_windows)
    timeout "$X_TIMEOUT" xdotool windowraise "$win" mousemove --window "$win" 12 $((bar / 2)) \
        click 1 || return 1
    # Wait for the menu's popup window before walking it (on then, if it
    # never showed: the keys tell).
    wait_until 5 x_more_windows_than "$shown" || true
    for ((i = 0; i < menu; i++)); do keys+=(Right); done
    for ((i = 0; i < item; i++)); do keys+=(Down); done
    x_key "${keys[@]}" Return
}
