#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack into a scratch folder and checks it: its name, control
# fields and dependencies, that it holds exactly the installed files (modes, root-owned
# folders), that its programs are stripped and carry no run path, and lintian's verdict when
# lintian is there: no error, and no warning about the copyright file.
# Exits 77 (skipped) where the Debian package tools are missing.
# Usage: deb_package.sh CPACK BUILD_DIR EXPECTED_FILES VERSION WORK_DIR
set -euo pipefail
cpack=$1
build_dir=$2
expected_files=$3
version=$4
work_dir=$5

for tool in dpkg-deb dpkg-shlibdeps file readelf; do
    if ! command -v "$tool" >/dev/null; then
        echo "Skipped: $tool is missing (tools/setup.sh installs it)"
        exit 77
    fi
done

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$work_dir"
mkdir -p "$work_dir"
if ! "$cpack" --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work_dir" >"$work_dir/cpack.log" 2>&1; then
    cat "$work_dir/cpack.log" >&2
    echo "FAIL: cpack -G DEB failed (is everything built?)" >&2
    exit 1
fi

package=$work_dir/quorvane_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$package" ]; then
    ls "$work_dir" >&2
    echo "FAIL: no $(basename "$package")" >&2
    exit 1
fi

field() {
    dpkg-deb --field "$package" "$1"
}
[ "$(field Package)" = quorvane ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\", not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is \"$(field Architecture)\""
[ "$(field Section)" = science ] || fail "Section is \"$(field Section)\""
[ "$(field Priority)" = optional ] || fail "Priority is \"$(field Priority)\""
[ -n "$(field Maintainer)" ] || fail "no Maintainer"

depends=$(field Depends)
echo "Depends: $depends"
# The libraries come from dpkg-shlibdeps, the fonts from the package's own list.
depends_names=$(echo "$depends" | tr ',' '\n' | awk '{ print $1 }')
for needed in libc6 libstdc++6 libqt6widgets6 libqcustomplot2.1-qt6 fonts-ipafont-mincho fonts-urw-base35; do
    grep -qxF "$needed" <<<"$depends_names" || fail "Depends lacks $needed"
done

# dpkg-deb lists "mode owner size date time ./path"; the mode letters become octal digits.
dpkg-deb --contents "$package" >"$work_dir/contents.txt"
awk '$1 !~ /^d/ {
        mode = 0
        for (i = 2; i <= 10; i++)
            mode = mode * 2 + (substr($1, i, 1) != "-")
        path = $6
        sub(/^\.\//, "", path)
        printf "%o %s\n", mode, path
    }' "$work_dir/contents.txt" | LC_ALL=C sort -k2 >"$work_dir/packaged.txt"
grep -v '^#' "$expected_files" >"$work_dir/expected.txt"
if ! diff -u "$work_dir/expected.txt" "$work_dir/packaged.txt"; then
    fail "packaged files differ from $expected_files (- expected, + packaged)"
fi
bad_folders=$(awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print $1, $6 }' "$work_dir/contents.txt")
[ -z "$bad_folders" ] || fail "folders not 755: $bad_folders"
not_root=$(awk '$2 != "root/root" { print $2, $6 }' "$work_dir/contents.txt")
[ -z "$not_root" ] || fail "entries not owned by root/root: $not_root"

dpkg-deb --extract "$package" "$work_dir/unpacked"
for program in "$work_dir"/unpacked/usr/bin/*; do
    if readelf --section-headers "$program" | grep -qE '\.(symtab|debug_info)'; then
        fail "$(basename "$program") is not stripped"
    fi
    if readelf --dynamic "$program" | grep -qE '\((RPATH|RUNPATH)\)'; then
        fail "$(basename "$program") carries a run path"
    fi
done

if command -v lintian >/dev/null; then
    lintian "$package" >"$work_dir/lintian.txt" 2>&1 || true
    echo "lintian:"
    cat "$work_dir/lintian.txt"
    if grep -q '^E:' "$work_dir/lintian.txt"; then
        fail "lintian reports errors"
    fi
    # "W: quorvane: copyright-without-copyright-notice": the licence must be declared soundly.
    if grep -qE '^W: [^:]+: [^ ]*copyright' "$work_dir/lintian.txt"; then
        fail "lintian warns about the copyright file"
    fi
else
    echo "lintian is not installed: its check was not run (tools/setup.sh installs it)"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "$(basename "$package") is sound"
