#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build as a distribution would (prefix /usr into a scratch DESTDIR) and checks
# what lands there: the file list with modes, folder modes, no run path in the programs, icon
# sizes, the compressed manual pages and changelog, that the desktop entry's program and icon
# are the installed ones, and the software-centre listing.
# Usage: install_tree.sh CMAKE BUILD_DIR EXPECTED_FILES VERSION WORK_DIR
set -euo pipefail
cmake=$1
build_dir=$2
expected_files=$3
version=$4
work_dir=$5

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$work_dir"
mkdir -p "$work_dir"
root=$work_dir/root
if ! DESTDIR=$root "$cmake" --install "$build_dir" --prefix /usr >"$work_dir/install.log" 2>&1; then
    cat "$work_dir/install.log" >&2
    echo "FAIL: cmake --install failed (is everything built?)" >&2
    exit 1
fi

grep -v '^#' "$expected_files" >"$work_dir/expected.txt"
(cd "$root" && find . -mindepth 1 ! -type d -printf '%m %P\n') | LC_ALL=C sort -k2 >"$work_dir/installed.txt"
if ! diff -u "$work_dir/expected.txt" "$work_dir/installed.txt"; then
    fail "installed files differ from $expected_files (- expected, + installed)"
fi

# Folders are 755, or less where the installer's umask takes bits away (the package's are 755
# regardless): never writable by others, and readable by all that the umask allows.
folder_mode=$(printf '%o' $((0755 & ~0$(umask))))
while read -r mode folder; do
    fail "folder $folder has mode $mode, not between $folder_mode and 755"
done < <(cd "$root" && find . -mindepth 1 -type d \( -perm /7022 -o ! -perm -"$folder_mode" \) -printf '%m %P\n')

for program in "$root"/usr/bin/*; do
    if readelf --dynamic "$program" | grep -E '\((RPATH|RUNPATH)\)'; then
        fail "$program carries a run path"
    fi
done

# A PNG's width and height are the two big-endian 32-bit numbers at bytes 16 to 23.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}
for size in 48x48 256x256; do
    icon=$root/usr/share/icons/hicolor/$size/apps/quorvane.png
    if [ -f "$icon" ] && [ "$(png_size "$icon")" != "$size" ]; then
        fail "$icon is $(png_size "$icon"), not $size"
    fi
done

for manual in "$root"/usr/share/man/man1/*.1.gz; do
    [ -f "$manual" ] || continue
    page=$(basename "$manual" .1.gz)
    title=$(echo "$page" | tr '[:lower:]' '[:upper:]')
    gzip -t "$manual" || fail "$manual is not a sound gzip file"
    if ! zcat "$manual" | grep -q "^\.TH $title 1 .*\"Quorvane $version\""; then
        fail "$manual does not name version $version in its title line"
    fi
    if command -v man >/dev/null; then
        # man checks the roff and prints its complaints; a sound page prints none.
        complaints=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
        [ -z "$complaints" ] || fail "man complains about $manual: $complaints"
    fi
done

changelog=$root/usr/share/doc/quorvane/changelog.gz
if [ -f "$changelog" ]; then
    gzip -t "$changelog" || fail "$changelog is not a sound gzip file"
    # The package's version must have its own changelog entry on top.
    top=$(zcat "$changelog" | head -n 1)
    case $top in
    "quorvane ($version) "*) ;;
    *) fail "the changelog's newest entry is \"$top\", not one for version $version" ;;
    esac
fi

entry=$root/usr/share/applications/quorvane.desktop
if [ -f "$entry" ]; then
    exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -x "$root/usr/bin/$exec_program" ] || fail "the desktop entry starts \"$exec_program\", not an installed program"
    icon_name=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] \
        || fail "the desktop entry's icon \"$icon_name\" is not installed"
fi

# The software-centre listing: sound for appstreamcli together with the installed desktop entry,
# and what appstreamcli cannot know: it offers exactly the installed programs, the desktop
# entry's categories, and this version as its newest release, dated as the changelog's entry.
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
    [ -f "$metainfo" ] || continue
    if command -v appstreamcli >/dev/null; then
        appstreamcli validate-tree --no-net "$root" || fail "appstreamcli finds faults in the listing"
    fi
    # The values of one element, one a line and sorted, so that lists compare as texts.
    xml_values() {
        sed -n "s:.*<$1>\(.*\)</$1>.*:\1:p" "$metainfo" | LC_ALL=C sort
    }
    words() {
        paste -s -d ' ' <<<"$1"
    }
    provided=$(xml_values binary)
    programs=$(cd "$root/usr/bin" && ls | LC_ALL=C sort)
    [ "$provided" = "$programs" ] \
        || fail "the listing provides \"$(words "$provided")\", not \"$(words "$programs")\""
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
    launched_entry=$root/usr/share/applications/$launchable
    if [ -f "$launched_entry" ]; then
        listed=$(xml_values category)
        entry_categories=$(sed -n 's/^Categories=//p' "$launched_entry" | tr ';' '\n' \
            | sed '/^$/d' | LC_ALL=C sort)
        [ "$listed" = "$entry_categories" ] || fail "the listing's categories" \
            "\"$(words "$listed")\" are not the desktop entry's \"$(words "$entry_categories")\""
    else
        fail "the listing launches \"$launchable\", which is not installed"
    fi
    if [ -f "$changelog" ]; then
        # The trailer's "Tue, 15 Dec 2026 08:35:08 +0000": its day, month and year, read by date.
        entry_day=$(zcat "$changelog" | sed -n 's/^ -- .*  //p' | head -n 1 \
            | awk '{ print $2, $3, $4 }')
        newest=$(grep -m 1 -o '<release [^>]*>' "$metainfo" || true)
        expected="<release version=\"$version\" date=\"$(date -d "$entry_day" +%F)\"/>"
        [ "$newest" = "$expected" ] \
            || fail "the listing's newest release is \"$newest\", not \"$expected\""
    fi
done

batch=$root/usr/bin/quorvane-batch
example=$root/usr/share/doc/quorvane/examples/si_default.txt
if [ -x "$batch" ] && [ -f "$example" ]; then
    "$batch" -o "$work_dir/si_default_run.txt" "$example" || fail "the installed batch tool cannot run the installed example"
fi

# The Python module, where it is built: no run path, and it runs the installed example.
for module in "$root"/usr/lib/python3/dist-packages/quorvane.*.so; do
    [ -f "$module" ] || continue
    if readelf --dynamic "$module" | grep -E '\((RPATH|RUNPATH)\)'; then
        fail "$module carries a run path"
    fi
    if [ -f "$example" ] && ! PYTHONPATH=$(dirname "$module") /usr/bin/python3 -c \
        'import quorvane, sys; assert len(quorvane.temperature_sweep(quorvane.read_settings(sys.argv[1]))) == 100' \
        "$example"; then
        fail "the installed Python module cannot run the installed example"
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "Installed files match $expected_files"
