#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program on a virtual X display and uses it as a person would: the window
# must come up and show something, Run > defult must fill it, and File > Exit must end the
# program with status 0. Usage: smoke_real_window.sh <quorvane executable> <work folder>
# The test registers this script through xvfb-run; run by hand without a display, it starts
# one itself.
set -euo pipefail

program=$1
work=$2

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

title="Quorvane (version100)"
mkdir -p "$work"
rm -f "$work"/*.png "$work"/quorvane.log

# shellcheck source=real_window.sh
source "$(dirname "$0")/real_window.sh"

start_program "$program"

window=$(wait_for_window "^Quorvane \(version100\)$" 60) || fail "no visible window titled \"$title\" within 60 s"
echo "window $window is up"

# A standard deviation of the screen's pixels of 0 means one flat colour: nothing drawn.
shot() { import -window root "$work/$1"; }
spread() { identify -format '%[fx:standard_deviation]' "$work/$1"; }

# The first paint may come a moment after mapping: poll until the screen shows something.
drawn() { shot start.png && awk -v s="$(spread start.png)" 'BEGIN { exit !(s > 0.02) }'; }
within 60 drawn || true
s=$(spread start.png)
awk -v s="$s" 'BEGIN { exit !(s > 0.02) }' || fail "the window looks blank (spread $s)"
echo "first screenshot: spread $s"

# Run menu (Alt+R); Up from the first item wraps to the last one, "defult", whichever items
# in between are disabled; Return chooses it. Without a window manager nothing gives the
# window the keyboard focus, so open_menu gives it first.
open_menu "$window" alt+r
xdotool key Up Return
within 30 menu_closed || fail "the menu stayed open for 30 s after choosing an item"

# The default sweep is a hundred rows. It has drawn when the screen differs from the start;
# it is done when, after that, three looks in a row are the same (while it runs, the
# progress panel changes).
same() { compare -metric AE "$work/$1" "$work/$2" null: >/dev/null 2>&1; }
changed=no
alike=0
previous=""
i=0
deadline=$((SECONDS + 60))
while ((SECONDS < deadline)); do
    i=$((i + 1))
    sleep 0.2
    shot "run_$i.png"
    if [ "$changed" = no ]; then
        same start.png "run_$i.png" || changed=yes
    elif same "$previous" "run_$i.png"; then
        alike=$((alike + 1))
        [ "$alike" -ge 2 ] && break
    else
        alike=0
    fi
    [ -n "$previous" ] && rm -f "$work/$previous"
    previous="run_$i.png"
done
[ "$changed" = yes ] || fail "the screen did not change within 60 s of Run > defult"
[ "$alike" -ge 2 ] || fail "the screen did not settle within 60 s of Run > defult"
mv "$work/run_$i.png" "$work/after_run.png"
rm -f "$work"/run_*.png
echo "second screenshot: spread $(spread after_run.png)"

kill -0 "$pid" 2>/dev/null || fail "the program ended before File > Exit"

# File menu (Alt+F), Exit (its accelerator X).
open_menu "$window" alt+f
xdotool key x

expect_clean_exit
echo "PASS: window up, not blank, Run > defult drew, File > Exit ended it with status 0"
