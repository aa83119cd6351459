#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the committed PNG icons from quorvane.svg. Run it after editing the SVG and commit
# the PNGs with it; the build only copies them, so it needs no SVG renderer.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 256; do
    rsvg-convert --width "$size" --height "$size" quorvane.svg --output "quorvane-$size.png"
done
