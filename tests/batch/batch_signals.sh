#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quorvane-batch stopped by a real signal in the middle of a long run into a file: the
# temporary file goes, the old output stays as it was, one line on standard error says so and
# the exit status is 128 plus the signal's number. A signal ignored on start (nohup's SIGHUP)
# stays ignored.
# Usage: batch_signals.sh BATCH EXAMPLE WORK
set -euo pipefail
batch=$1
example=$2
work=$3

rm -rf "$work"
mkdir -p "$work"
# About ten million temperatures: far longer than any signal below takes to come.
sed 's/^Step Temperature\[K\]: 10\r$/Step Temperature[K]: 0.0000999\r/' "$example" >"$work/long.txt"
if cmp -s "$example" "$work/long.txt"; then
    echo "the example has no step line to change" >&2
    exit 1
fi

fail() {
    echo "$*" >&2
    exit 1
}

# Starts the batch tool into a folder of its own with `env` options for its signals, and waits
# until it is writing rows into its temporary file.
start_long_run() { # folder, env options...
    local folder=$1
    shift
    mkdir -p "$folder"
    printf 'old' >"$folder/out.txt"
    env "$@" "$batch" -o "$folder/out.txt" "$work/long.txt" 2>"$folder/errors.txt" &
    pid=$!
    for _ in $(seq 400); do
        if find "$folder" -name '.out.txt.quorvane-*' -size +0 | grep -q .; then
            return
        fi
        kill -0 "$pid" 2>/dev/null || fail "$folder: the run ended before it wrote a row"
        sleep 0.05
    done
    kill -KILL "$pid"
    fail "$folder: no rows written after 20 s"
}

# Waits at most 20 s for the run to end; its exit status in `status`.
await_end() { # folder
    for _ in $(seq 400); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        fail "$1: still running 20 s after the signal"
    fi
    status=0
    wait "$pid" || status=$?
}

expect_stopped_cleanly() { # folder, signal name, signal number
    local folder=$1 name=$2 number=$3
    [ "$status" -eq $((128 + number)) ] || fail "$folder: exit status $status, expected $((128 + number))"
    local expected="quorvane-batch: stopped by SIG$name; \"$folder/out.txt\" was left as it was."
    [ "$(cat "$folder/errors.txt")" = "$expected" ] \
        || fail "$folder: unexpected message: $(cat "$folder/errors.txt")"
    [ "$(wc -l <"$folder/errors.txt")" -eq 1 ] || fail "$folder: more than one line on stderr"
    [ "$(cat "$folder/out.txt")" = "old" ] || fail "$folder: the old output was changed"
    local entries
    entries=$(ls -A "$folder" | tr '\n' ' ')
    [ "$entries" = "errors.txt out.txt " ] || fail "$folder: files left behind: $entries"
}

for signal in HUP:1 INT:2 TERM:15; do
    name=${signal%%:*}
    number=${signal##*:}
    folder="$work/$name"
    start_long_run "$folder" --default-signal=HUP,INT,TERM
    kill -s "$name" "$pid"
    await_end "$folder"
    expect_stopped_cleanly "$folder" "$name" "$number"
done

# Under nohup a hangup does not end the run; a later SIGTERM still ends it cleanly.
folder="$work/nohup"
start_long_run "$folder" --ignore-signal=HUP --default-signal=INT,TERM
kill -s HUP "$pid"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "$folder: an ignored SIGHUP ended the run"
kill -s TERM "$pid"
await_end "$folder"
expect_stopped_cleanly "$folder" TERM 15
echo "every signal left the old output and no temporary"
