#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs whatever the build and the tests need and is not there yet (Debian 12).
# Quick when everything is installed: it only asks dpkg. Extra package names given as
# arguments are installed too (the fuzzing script asks for clang this way).
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libqcustomplot-dev libgl-dev
    libbenchmark-dev
    # The complete Fermi-Dirac integral of order 1/2.
    libgsl-dev
    # Arithmetic of many more digits, for the tests' own evaluation of the physics.
    libmpfr-dev
    # appstreamcli validates the software-centre listing.
    appstream
    xvfb xauth x11-utils xdotool imagemagick
    # The faces the windows ask for: IPA P Mincho stands in for the designed MS P Mincho
    # (same metrics, and the bullets and dots the texts use), C059 for Century.
    fonts-ipafont-mincho fonts-urw-base35
    dpkg-dev file lintian desktop-file-utils
    # The Python module, its tests (mpmath: their own many-digit evaluation) and its example's plot.
    pybind11-dev python3-dev python3-numpy python3-pytest python3-mpmath python3-matplotlib
    # A German locale for the tests of the decimal comma.
    locales
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
    "${sudo_cmd[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
