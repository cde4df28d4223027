#!/usr/bin/env bash
# Configures and builds into build/ (QOR_BUILD_DIR names another folder; extra arguments go to
# the configure step); QOR_JOBS limits the parallel compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${QOR_BUILD_DIR:-build}"
# Paths relative to the checkout, so that a fresh clone elsewhere still hits the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# With debug information ccache would also hash the build folder's path, and miss there.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" --parallel "${QOR_JOBS:-$(nproc)}"
