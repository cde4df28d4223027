#!/usr/bin/env bash
# Configures and builds into build/ (extra arguments go to the configure step); QOR_JOBS
# limits the parallel compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths relative to the checkout, so that a fresh clone elsewhere still hits the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build --parallel "${QOR_JOBS:-$(nproc)}"
