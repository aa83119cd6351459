#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when including the header $3 (compiler $1, source folder $2) reaches <thread> or <mutex>:
# a header included for its types must not bring the solving threads along.
set -eu
# A header that does not compile fails here.
expanded=$(echo "#include \"$3\"" | "$1" -std=c++20 -E -I "$2" -x c++ -)
reached=$(printf '%s\n' "$expanded" \
    | sed -n -E 's/^# [0-9]+ "([^"]*\/(thread|mutex))".*/\1/p' | head -n 1)
if [ -n "$reached" ]; then
    echo "$3 reaches $reached"
    exit 1
fi
