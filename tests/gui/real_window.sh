# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the real-window tests, after they set `work` (their folder): starts the program on
# the X display, waits for its windows, and checks its exit. The program's output goes to
# $work/quorvane.log and is shown with any failure.

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/quorvane.log" ] && { echo "--- program output:" >&2; cat "$work/quorvane.log" >&2; }
    exit 1
}

# Starts the real window, not the offscreen one the other window tests use, with the given
# arguments; sets `pid` and ends the program when the script ends.
start_program() { # program [argument...]
    export QT_QPA_PLATFORM=xcb
    "$@" >"$work/quorvane.log" 2>&1 &
    pid=$!
    trap stop_program EXIT
}

stop_program() {
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
}

# Bounded wait for a visible window of the program whose name matches the pattern; its id on
# stdout. Fails at once when the program ends first.
wait_for_window() { # name-pattern tenths-of-a-second
    local id=""
    for _ in $(seq 1 "$2"); do
        kill -0 "$pid" 2>/dev/null || fail "the program ended before showing \"$1\""
        id=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits up to 10 s for the program to end after File > Exit and fails unless it ended with
# status 0.
expect_clean_exit() {
    local status=none
    for _ in $(seq 1 100); do
        if ! kill -0 "$pid" 2>/dev/null; then
            set +e
            wait "$pid"
            status=$?
            set -e
            break
        fi
        sleep 0.1
    done
    [ "$status" != none ] || fail "the program did not end within 10 s of File > Exit"
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
