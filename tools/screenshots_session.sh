#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The part of screenshots.sh that runs on the X display: starts the window on each file, shows
# the page to take and saves the window's picture.
# Usage: screenshots_session.sh PROGRAM WORK OUTPUT_FOLDER
set -euo pipefail
program=$1
work=$2
output=$3
export QT_QPA_PLATFORM=xcb

# Starts the window on a data file (it opens and runs it) and waits for it to show and settle.
start_window() { # file
    "$program" "$1" >"$work/quorvane.log" 2>&1 &
    pid=$!
    window=""
    for _ in $(seq 1 100); do
        window=$(xdotool search --onlyvisible --pid "$pid" --name Quorvane 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "screenshots_session.sh: no window for $1" >&2
        cat "$work/quorvane.log" >&2
        exit 1
    fi
    # The run ends well within this.
    sleep 3
}

# Clicks at a point of the window, given in its own pixels (the designed 653 x 490 layout),
# then moves the pointer off the window so no hint replaces the status line's message.
click() { # x y
    xdotool mousemove --window "$window" "$1" "$2" click 1
    xdotool mousemove 1000 740
    sleep 0.7
}

stop_window() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

start_window examples/si_default.txt
xdotool mousemove 1000 740
sleep 0.5
import -window "$window" "$output/settings_page.png"
stop_window

start_window "$work/degenerate.txt"
click 172 34  # Fig,(Temperature dependence)
click 246 60  # Fermi energy level
click 530 237 # Temperature: Linear
# Run again (F5), so the status line shows the run's end again after the clicks' hints.
xdotool key --window "$window" F5
sleep 3
import -window "$window" "$output/fermi_level_chart.png"
stop_window

start_window examples/si_default.txt
click 408 34  # Fig.(Doping dependence)
click 600 86  # Run
click 73 120  # Ef
sleep 2
import -window "$window" "$output/doping_page.png"
stop_window

# The silicon example kept as a reference, the README's Hall measurement imported and fitted
# (Nd1, dEd1, Na1), and the activation energy over a freeze-out range: the Fit dialog and the
# import dialog stand at the top left of a display without a window manager.
start_window examples/si_default.txt
click 80 8    # Run
click 110 169 # Keep as reference
click 28 8    # File
click 80 52   # Import measurement...
sleep 1
xdotool type --delay 20 "$PWD/examples/si_hall.csv"
xdotool key Return
sleep 1
xdotool key Return # the preview's OK: the columns as guessed
sleep 1
click 80 8    # Run
click 95 147  # Fit...
sleep 1
for box in "395 49" "470 49" "395 75"; do # Nd1, dEd1, Na1
    xdotool mousemove $box click 1
    sleep 0.3
done
xdotool mousemove 144 438 click 1 # Fit
sleep 2
xdotool mousemove 372 438 click 1 # Apply: the fitted values run
sleep 3
click 172 34  # Fig,(Temperature dependence)
click 518 113 # hole off
xdotool mousemove --window "$window" 200 150
xdotool keydown shift mousedown 1
for x in 210 230 250 270 290 300; do
    xdotool mousemove --window "$window" "$x" 200
    sleep 0.1
done
xdotool mouseup 1 keyup shift
xdotool mousemove 1000 740
sleep 1
import -window "$window" "$output/measured_fit.png"
stop_window

# The import preview of a Hall system's export (Latin-1, one row with ERROR), as it opens.
start_window examples/si_default.txt
click 28 8    # File
click 80 52   # Import measurement...
sleep 1
xdotool type --delay 20 "$PWD/tests/data/hall_typed_latin1.txt"
xdotool key Return
sleep 1.5
preview=$(xdotool search --onlyvisible --name "Import measurement" | head -n 1)
import -window "$preview" "$output/import_preview.png"
xdotool key Escape
stop_window
