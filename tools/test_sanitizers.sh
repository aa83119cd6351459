#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tests again under the sanitizers (gcc):
#   build-asan: every test, built with AddressSanitizer + UndefinedBehaviorSanitizer
#               (LeakSanitizer included);
#   build-tsan: the sweep worker and the run-control tests (Run, Pause, Restart, Stop, the
#               random stress), built with ThreadSanitizer.
# Any report fails the run. The suppression files in tools/sanitizers/ name only reports from
# inside libraries built without the sanitizers (Qt, fontconfig, ...), each with its reason.
# Usage: test_sanitizers.sh [asan|tsan]   (both when not given)
# The builds run one compile job per CPU the script may use, at most one per 3 GB of available
# memory (a sanitized compile takes about that much); QUORVANE_JOBS sets another number.
set -euo pipefail
part=${1:-all}
case $part in
    all | asan | tsan) ;;
    *)
        echo "usage: $0 [asan|tsan]" >&2
        exit 2
        ;;
esac
cd "$(dirname "$0")/.."
bash tools/setup.sh
root=$PWD
supp=$root/tools/sanitizers

default_jobs() {
    local cpus available_kb by_memory
    cpus=$(nproc)
    available_kb=$(awk '$1 == "MemAvailable:" { print $2 }' /proc/meminfo)
    by_memory=$((${available_kb:-0} / (3 * 1024 * 1024)))
    local jobs=$((cpus < by_memory ? cpus : by_memory))
    echo $((jobs > 0 ? jobs : 1))
}
jobs=${QUORVANE_JOBS:-$(default_jobs)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "$0: QUORVANE_JOBS must be a number of jobs above 0, not \"$jobs\"" >&2
    exit 2
fi
echo "== $jobs compile jobs"

configure() { # folder, sanitizers
    if [ ! -f "$1/build.ninja" ]; then
        cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_BUILD_BENCH=OFF \
            -DQUORVANE_SANITIZE="$2"
    fi
}

# The window tests draw offscreen; the real-window test picks its own display.
export QT_QPA_PLATFORM=offscreen

if [ "$part" != tsan ]; then
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer: every test"
    configure build-asan address,undefined
    cmake --build build-asan -j "$jobs"
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1" \
    LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        ctest --test-dir build-asan --output-on-failure
fi

if [ "$part" != asan ]; then
    echo "== ThreadSanitizer: the sweep worker, the run-control tests and the fit dialog"
    tsan_tests=(tst_sweep_worker tst_run_control tst_run_state tst_run_stress tst_fit_dialog)
    configure build-tsan thread
    cmake --build build-tsan -j "$jobs" --target "${tsan_tests[@]}"
    TSAN_OPTIONS="suppressions=$supp/tsan.supp:halt_on_error=1:second_deadlock_stack=1" \
        ctest --test-dir build-tsan --output-on-failure \
        -R "^($(IFS='|' && echo "${tsan_tests[*]}"))\$"
fi
