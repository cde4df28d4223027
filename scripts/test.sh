#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test; then
# runs the tests that need no widgets once more under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), and the fuzzers for a short while. Runs without a
# display: GUI tests use the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
# The embedded engine's lock tables of this run only: other users of the engine on the machine
# (and what their killed processes leave behind) cannot make a test hang.
FIREBIRD_LOCK="$(mktemp -d)"
export FIREBIRD_LOCK
trap 'rm -rf "$FIREBIRD_LOCK"' EXIT
scripts/build.sh -DQOR_BUILD_TESTS=ON -DQOR_BUILD_BENCHMARKS=ON -DQOR_WERROR=ON
(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 900)

# The build itself runs the engine (the databases are made at build time), so the options hold
# for both steps. Leaks are reported except those of the libraries in scripts/lsan.supp.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QOR_BUILD_DIR=build-asan scripts/build.sh -DQOR_BUILD_TESTS=ON -DQOR_SANITIZE=ON
(cd build-asan && ctest -L widgetfree --output-on-failure --parallel "$(nproc)" --timeout 900)
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh
fi
