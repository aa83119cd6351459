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

# Runs the command again every tenth of a second until it succeeds, for at most the given
# seconds of wall-clock time. The bounds only guard against a hang: a loaded machine or a
# sanitizer build may take many times as long as a quiet one.
within() { # seconds command [argument...]
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Bounded wait for a visible window of the program whose name matches the pattern; its id on
# stdout. Fails at once when the program ends first.
window_named() { # name-pattern
    kill -0 "$pid" 2>/dev/null || fail "the program ended before showing \"$1\""
    local id
    id=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && echo "$id"
}
wait_for_window() { # name-pattern seconds
    within "$2" window_named "$1"
}

# True while at least the given number (1 unless given) of the program's menus are open:
# visible override-redirect windows of its own (a menu's window type is not always set).
menu_open() { # [count]
    local id open=0
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        if xwininfo -id "$id" 2>/dev/null | grep -q "Override Redirect State: yes"; then
            open=$((open + 1))
        fi
    done
    ((open >= ${1:-1}))
}
menu_closed() { ! menu_open 1; }

# Gives the window the keyboard (without a window manager nothing else does), presses the
# keys of a menu's Alt shortcut and waits until the menu is open, so that the keys pressed
# next reach the menu and not the window.
open_menu() { # window keys
    xdotool windowfocus --sync "$1"
    xdotool key --clearmodifiers "$2"
    within 30 menu_open || fail "$2 did not open a menu within 30 s"
}

# Waits for the program to end after File > Exit and fails unless it ended with status 0.
program_ended() { ! kill -0 "$pid" 2>/dev/null; }
expect_clean_exit() {
    within 60 program_ended || fail "the program did not end within 60 s of File > Exit"
    local status
    set +e
    wait "$pid"
    status=$?
    set -e
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
