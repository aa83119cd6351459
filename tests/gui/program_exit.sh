# Sourced by the real-window tests: waits up to 10 s for the program to end after File > Exit
# and fails unless it ended with status 0. Needs the sourcing script's fail().
expect_clean_exit() { # pid
    local pid=$1 status=none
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
