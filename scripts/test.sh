#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (and the fuzzers for a
# short while). Runs without a display: GUI tests use the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
scripts/build.sh -DQOR_BUILD_TESTS=ON -DQOR_BUILD_BENCHMARKS=ON
(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 900)
if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh
fi
