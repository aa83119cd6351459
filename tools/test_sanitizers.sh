#!/usr/bin/env bash
# The tests again under the sanitizers (gcc):
#   build-asan: every test, built with AddressSanitizer + UndefinedBehaviorSanitizer
#               (LeakSanitizer included);
#   build-tsan: the run-control tests, built with ThreadSanitizer.
# Any report fails the run. The suppression files in tools/sanitizers/ name only reports from
# inside libraries built without the sanitizers (Qt, fontconfig, ...), each with its reason.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
root=$PWD
supp=$root/tools/sanitizers
jobs=${QUORVANE_JOBS:-2}

configure() { # folder, sanitizers
    if [ ! -f "$1/build.ninja" ]; then
        cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_BUILD_BENCH=OFF \
            -DQUORVANE_SANITIZE="$2"
    fi
}

# The window tests draw offscreen; the real-window test picks its own display.
export QT_QPA_PLATFORM=offscreen

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: every test"
configure build-asan address,undefined
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1" \
LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir build-asan --output-on-failure

# The random stress test stays out of this run: its many queued hand-overs make TSan report
# inside Qt Core's own (uninstrumented, unnamed) posted-event code, which no suppression can
# name without hiding all of Qt Core. It runs under ASan+UBSan above.
echo "== ThreadSanitizer: the run-control tests"
configure build-tsan thread
cmake --build build-tsan -j "$jobs" --target tst_run_control
TSAN_OPTIONS="suppressions=$supp/tsan.supp:halt_on_error=1:second_deadlock_stack=1" \
    ctest --test-dir build-tsan --output-on-failure -R '^tst_run_control$'
