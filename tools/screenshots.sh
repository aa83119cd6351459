#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's screenshots from the real window under Xvfb, so they can be made again
# after a change: the settings page of the "defult" example, and the Fermi-level chart of a
# degenerate Boltzmann run (Si with 1E20 cm^-3 Sb) with the band diagram and the range where
# Boltzmann statistics is not valid shaded; the doping page; and a Hall measurement fitted, with
# the example kept as a reference and an activation energy measured; the import preview of a
# Hall system's export.
# Usage: tools/screenshots.sh [BUILD]   (BUILD defaults to build/; writes docs/*.png)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program=$build/src/quorvane
[ -x "$program" ] || { echo "screenshots.sh: no $program; run bash tools/build.sh first" >&2; exit 1; }
for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "screenshots.sh: $tool is missing; run bash tools/setup.sh" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Settings of their own, so nothing of the user's shows and the band diagram is on.
mkdir -p "$work/config/Quorvane"
printf '[Figures]\nBandsAndLevels=true\n' >"$work/config/Quorvane/Quorvane.conf"
sed 's/^Nd\[cm^-3\]: 1E16\r$/Nd[cm^-3]: 1E20\r/' examples/si_default.txt >"$work/degenerate.txt"
if cmp -s examples/si_default.txt "$work/degenerate.txt"; then
    echo "screenshots.sh: the example has no donor density line to change" >&2
    exit 1
fi

XDG_CONFIG_HOME=$work/config xvfb-run -a -s '-screen 0 1024x768x24' \
    bash tools/screenshots_session.sh "$program" "$work" docs
# Small for the README: 8-bit palettes where they keep the colours, no metadata.
for picture in docs/settings_page.png docs/fermi_level_chart.png docs/doping_page.png \
    docs/measured_fit.png docs/import_preview.png; do
    convert "$picture" -strip -define png:compression-level=9 "$picture"
done
ls -l docs/settings_page.png docs/fermi_level_chart.png docs/doping_page.png docs/measured_fit.png \
    docs/import_preview.png
