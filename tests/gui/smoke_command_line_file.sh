#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program on a virtual X display with a data file on its command line, then
# saves the run through File > Save As > Data as a person would: the file saved must be the
# data file given, byte for byte (each example is what the window saves right after its run),
# so the window showed the rows File > Open of that file shows.
# Usage: smoke_command_line_file.sh <quorvane executable> <data file> <work folder>
# Run by hand without a display, it starts one itself.
set -euo pipefail

program=$1
data_file=$2
work=$3

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

rm -rf "$work"
mkdir -p "$work/config"
saved=$work/saved.txt

# shellcheck source=real_window.sh
source "$(dirname "$0")/real_window.sh"

# Settings of its own rather than the user's.
export XDG_CONFIG_HOME=$work/config
start_program "$program" "$data_file"

window=$(wait_for_window "^Quorvane \(version100\)$" 200) || fail "no main window within 20 s"
echo "window $window is up"

# Save As is enabled once the run has ended: until then File > Save As > Data opens nothing,
# so it is tried again, for at most a minute. Alt+F opens File, S its Save As(&S) submenu with
# Data, its first item, current; Return chooses it.
dialog=""
for _ in $(seq 1 60); do
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers alt+f
    sleep 0.3
    xdotool key s
    sleep 0.3
    xdotool key Return
    if dialog=$(wait_for_window "^Save As$" 10); then
        break
    fi
    xdotool key Escape Escape Escape
    sleep 0.7
done
[ -n "$dialog" ] || fail "File > Save As > Data showed no dialog within a minute"
echo "save dialog $dialog is up"

# The name box has the keyboard; its "*.txt" is replaced by the full name.
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$saved"
xdotool key Return
for _ in $(seq 1 100); do
    [ -f "$saved" ] && break
    sleep 0.1
done
[ -f "$saved" ] || fail "nothing saved as $saved within 10 s"

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key x
expect_clean_exit

cmp "$data_file" "$saved" || fail "the saved run differs from $data_file"
echo "PASS: $data_file opened from the command line, run and saved back byte for byte"
