#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quorvane-batch stopped by a real signal in the middle of a long run into a file: the
# unfinished output goes, the old output stays as it was, one line on standard error says so
# and the exit status is 128 plus the signal's number, soon after the signal even where each
# row takes long. A signal ignored on start (nohup's SIGHUP) stays ignored. Killed outright
# (SIGKILL), the run leaves nothing behind either.
# Usage: batch_signals.sh BATCH EXAMPLE WORK
set -euo pipefail
batch=$1
example=$2
work=$3

rm -rf "$work"
mkdir -p "$work"
# As the system names the run's open files.
work=$(cd "$work" && pwd -P)
# About ten million temperatures: far longer than any signal below takes to come.
sed 's/^Step Temperature\[K\]: 10\r$/Step Temperature[K]: 0.0000999\r/' "$example" >"$work/long.txt"
if cmp -s "$example" "$work/long.txt"; then
    echo "the example has no step line to change" >&2
    exit 1
fi
# Twenty thousand donor levels: in Fermi-Dirac statistics a row takes milliseconds, and a
# block of rows half a minute.
awk '{ print } /^------------Donor------------\r$/ {
        for (i = 0; i < 20000; i++) printf "Donor: P\r\ndEd[meV]: 45\r\nNd[cm^-3]: 1E12\r\n" }' \
    "$example" | sed 's/^Step Temperature\[K\]: 10\r$/Step Temperature[K]: 0.1\r/' \
    >"$work/many_levels.txt"
[ "$(grep -c '^Donor: ' "$work/many_levels.txt")" -eq 20001 ] \
    || { echo "the example has no donor marker to add levels after" >&2; exit 1; }

fail() {
    echo "$*" >&2
    exit 1
}

# Whether the run has its output open in `folder` with at least `least` bytes in it. The
# output may have no name there until it is complete, so it is found among the run's open
# files, as the system names them.
output_open() { # folder, least
    local descriptor target size
    for descriptor in /proc/"$pid"/fd/*; do
        target=$(readlink "$descriptor" 2>/dev/null) || continue
        [ "$target" != "$1/errors.txt" ] || continue
        case $target in
        "$1"/*)
            size=$(stat -L -c %s "$descriptor" 2>/dev/null) || continue
            [ "$size" -ge "$2" ] && return 0 ;;
        esac
    done
    return 1
}

# Starts the batch tool on `input` into a folder of its own, with `env` options for its
# signals and the batch options in `options`, and waits until it has its output open with at
# least `least` bytes written.
options=()
start_run() { # folder, input, least, env options...
    local folder=$1 input=$2 least=$3
    shift 3
    mkdir -p "$folder"
    printf 'old' >"$folder/out.txt"
    env "$@" "$batch" "${options[@]}" -o "$folder/out.txt" "$input" 2>"$folder/errors.txt" &
    pid=$!
    for _ in $(seq 400); do
        output_open "$folder" "$least" && return
        kill -0 "$pid" 2>/dev/null || fail "$folder: the run ended before it wrote"
        sleep 0.05
    done
    kill -KILL "$pid"
    fail "$folder: nothing written after 20 s"
}

# The long run, once it is writing rows.
start_long_run() { # folder, env options...
    local folder=$1
    shift
    start_run "$folder" "$work/long.txt" 1 "$@"
}

# Waits at most `seconds` (20 by default) for the run to end; its exit status in `status`.
await_end() { # folder, seconds
    local deadline=$(($(date +%s%N) + ${2:-20} * 1000000000))
    while kill -0 "$pid" 2>/dev/null && [ "$(date +%s%N)" -lt "$deadline" ]; do
        sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        fail "$1: still running ${2:-20} s after the signal"
    fi
    status=0
    wait "$pid" 2>/dev/null || status=$?
}

# Nothing but the old output and the messages in the folder.
expect_old_output_alone() { # folder
    [ "$(cat "$1/out.txt")" = "old" ] || fail "$1: the old output was changed"
    local entries
    entries=$(ls -A "$1" | tr '\n' ' ')
    [ "$entries" = "errors.txt out.txt " ] || fail "$1: files left behind: $entries"
}

expect_stopped_cleanly() { # folder, signal name, signal number
    local folder=$1 name=$2 number=$3
    [ "$status" -eq $((128 + number)) ] || fail "$folder: exit status $status, expected $((128 + number))"
    local expected="quorvane-batch: stopped by SIG$name; \"$folder/out.txt\" was left as it was."
    [ "$(cat "$folder/errors.txt")" = "$expected" ] \
        || fail "$folder: unexpected message: $(cat "$folder/errors.txt")"
    [ "$(wc -l <"$folder/errors.txt")" -eq 1 ] || fail "$folder: more than one line on stderr"
    expect_old_output_alone "$folder"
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

# A stop is honoured before the next row, not at the end of a block of rows that takes half a
# minute: the run has its output open and is solving its first block when the signal comes.
folder="$work/slow_rows"
options=(--statistics fermi-dirac)
start_run "$folder" "$work/many_levels.txt" 0 --default-signal=TERM
options=()
sleep 0.5
kill -s TERM "$pid"
await_end "$folder" 5
expect_stopped_cleanly "$folder" TERM 15

# A doping sweep stops the same way: slow rows again, the first block of densities under way
# (a thousand points: preparing ten times as many takes longer than the wait for output in
# a sanitizer build).
folder="$work/doping_sweep"
options=(--statistics fermi-dirac --sweep Nd1=1e10:1e20:100 --temperature 300)
start_run "$folder" "$work/many_levels.txt" 0 --default-signal=TERM
options=()
sleep 0.5
kill -s TERM "$pid"
await_end "$folder" 5
expect_stopped_cleanly "$folder" TERM 15

# Nothing can catch SIGKILL: the output has no name in the folder until it is complete, so
# there is nothing to leave behind.
folder="$work/KILL"
start_long_run "$folder"
kill -s KILL "$pid"
await_end "$folder"
[ "$status" -eq 137 ] || fail "$folder: exit status $status, expected 137"
expect_old_output_alone "$folder"
echo "every signal left the old output and no temporary"
