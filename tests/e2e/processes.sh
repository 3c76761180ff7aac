# shellcheck shell=bash
# What the scripts that start display servers and programs for a test share:
# a log line and the end of a process they started.

e2e_log() { echo "[$(date +%T)] $*" >&2; }

# Ends a process the script started: TERM, then KILL after two seconds.
e2e_stop_pid() {
    local pid=$1 i
    [[ -n $pid ]] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 40; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
