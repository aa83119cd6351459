#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the copyright file against the machine-readable Debian format: the Format line, a
# Copyright and License field in every Files paragraph, a stand-alone paragraph with the text
# of every licence they name, and that each Files
# pattern still matches a file of the source tree, so that a renamed file cannot drop out of it.
# Usage: copyright_format.sh COPYRIGHT SOURCE_DIR
set -euo pipefail
copyright=$1
source_dir=$2

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

format='Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
[ "$(head -n 1 "$copyright")" = "$format" ] || fail "the first line is not \"$format\""

# One line per paragraph: its kind, then the Files patterns or the licence name.
paragraphs=$(awk '
    function flush() {
        if (files != "") {
            if (!has_copyright) print "missing-copyright " files
            print "files " (license == "" ? "-" : license) " " files
        } else if (license != "") {
            print "license " license " " has_text
        }
        files = ""; license = ""; has_copyright = 0; has_text = 0; field = ""
    }
    /^$/ { flush(); next }
    /^[^ \t]/ { field = $1 }
    field == "Files:" { for (i = (/^Files:/ ? 2 : 1); i <= NF; i++) files = files " " $i }
    /^Copyright:/ { has_copyright = 1 }
    /^License:/ { license = $2 }
    /^[ \t]/ && field == "License:" { has_text = 1 }
    END { flush() }' "$copyright")

while read -r pattern_list; do
    fail "no Copyright field for the files$pattern_list"
done < <(sed -n 's/^missing-copyright//p' <<<"$paragraphs")

shopt -s globstar nullglob
while read -r kind license patterns; do
    [ "$kind" = files ] || continue
    if [ "$license" = - ]; then
        fail "no License field for the files $patterns"
    elif ! grep -qxF "license $license 1" <<<"$paragraphs"; then
        fail "the licence $license has no stand-alone paragraph with its text"
    fi
    read -r -a pattern_list <<<"$patterns"
    for pattern in "${pattern_list[@]}"; do
        [ "$pattern" = '*' ] && continue
        # A pattern's * matches across folders, as bash's ** with globstar does.
        matches=("$source_dir"/${pattern//\*/**})
        [ ${#matches[@]} -gt 0 ] && [ -e "${matches[0]}" ] || fail "the pattern $pattern matches no file of the source tree"
    done
done <<<"$paragraphs"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "$copyright follows the machine-readable format"
