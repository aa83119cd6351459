#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs quorvane-batch over the examples and every data-file fixture in several ways and keeps
# each output, standard error and exit status in DIR, so that two builds can be compared with
# `diff -r`: a change that should not alter any output shows none.
#   tools/batch_outputs.sh BATCH DIR
set -u
batch=$1
out=$2
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
run() { # name, then the arguments
    name=$1
    shift
    "$batch" "$@" >"$out/$name.out" 2>"$out/$name.err"
    echo $? >"$out/$name.status"
    # The usage text that follows a usage error is the help's, not the run's.
    sed -i '/^Usage: quorvane-batch/,$d' "$out/$name.err"
}
for input in "$here"/examples/*.txt "$here"/tests/data/*.txt; do
    base=$(basename "$input" .txt)
    run "$base.data" -o "$out/$base.data.txt" "$input"
    run "$base.csv" --format csv "$input"
    run "$base.fd" --statistics fermi-dirac "$input"
    run "$base.model-fd" --statistics=boltzmann "$input"
    run "$base.sweep" --sweep Nd1=1e14:1e20:3 --temperature 300 "$input"
    run "$base.sweep-fd" --sweep Na1=1e14:1e20:3 --temperature 77 --statistics fermi-dirac \
        --format csv "$input"
done
run fit --fit "$here/examples/si_hall.csv" --vary Nd1,dEd1,Na1 "$here/examples/si_default.txt"
run fit-fd --fit "$here/examples/si_hall.csv" --vary Nd1,rH --statistics fermi-dirac \
    "$here/examples/si_default.txt"
for bad in --statistics "--statistics=fermi" "--format=x" --bogus; do
    run "usage$(echo "$bad" | tr -c 'a-z0-9' _)" $bad "$here/examples/si_default.txt"
done
