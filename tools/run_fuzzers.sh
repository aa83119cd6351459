#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers on) and
# runs each for a while. Usage: tools/run_fuzzers.sh [seconds per target, default 600]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
bash tools/setup.sh clang-14 libclang-rt-14-dev
out=build-fuzz
mkdir -p "$out"
cxx=${CXX_FUZZ:-clang++-14}
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Isrc)

"$cxx" "${flags[@]}" tools/fuzz/fuzz_data_file_reader.cpp src/core/data_file_codec.cpp \
    src/core/shift_jis.cpp -o "$out/fuzz_data_file_reader"
"$cxx" "${flags[@]}" tools/fuzz/fuzz_number_parse.cpp src/core/number_parse.cpp \
    src/core/number_format.cpp -o "$out/fuzz_number_parse"

# Seeds: the examples and every data-file fixture; for numbers, a few texts of each shape.
mkdir -p "$out/corpus_reader" "$out/corpus_number"
cp examples/*.txt tests/data/*.txt "$out/corpus_reader/"
i=0
for text in "1.5" " -3e2 " "1E16" ".5" "5." "1,5" "1e400" "1e-400" "0x10" "inf" "00"; do
    printf '%s' "$text" >"$out/corpus_number/seed$i"
    i=$((i + 1))
done

for target in fuzz_data_file_reader fuzz_number_parse; do
    corpus=$out/corpus_reader
    [ "$target" = fuzz_number_parse ] && corpus=$out/corpus_number
    echo "== $target for ${seconds}s"
    "$out/$target" -max_total_time="$seconds" -max_len=1048576 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "$corpus" 2>&1 | tail -n 25
done
