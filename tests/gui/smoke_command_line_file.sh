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

window=$(wait_for_window "^Quorvane \(version100\)$" 60) || fail "no main window within 60 s"
echo "window $window is up"

# Save As is enabled once the run has ended: until then its S opens no submenu, so File is
# opened again until it does, for at most two minutes. Alt+F opens File, S its Save As(&S)
# submenu with Data, its first item, current; Return chooses it. Each key waits for the menu
# it needs to be open, so that no key lands in the window's boxes.
save_as_open() {
    open_menu "$window" alt+f
    xdotool key s
    within 2 menu_open 2 && return 0
    xdotool key Escape Escape Escape
    within 30 menu_closed || fail "the File menu stayed open for 30 s after Escape"
    sleep 0.5
    return 1
}
within 120 save_as_open || fail "File > Save As never opened its submenu within two minutes"
xdotool key Return
dialog=$(wait_for_window "^Save As$" 60) || fail "File > Save As > Data showed no dialog within 60 s"
echo "save dialog $dialog is up"

# The name box has the keyboard; its "*.txt" is replaced by the full name.
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$saved"
xdotool key Return
saved_file_present() { [ -f "$saved" ]; }
within 60 saved_file_present || fail "nothing saved as $saved within 60 s"
dialog_gone() { ! window_named "^Save As$" >/dev/null; }
within 60 dialog_gone || fail "the Save As dialog stayed open for 60 s after saving"

open_menu "$window" alt+f
xdotool key x
expect_clean_exit

cmp "$data_file" "$saved" || fail "the saved run differs from $data_file"
echo "PASS: $data_file opened from the command line, run and saved back byte for byte"
