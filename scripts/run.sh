#!/usr/bin/env bash
# Installs what is missing, builds, puts the data folder's content in place and starts the
# main program. The data folder is ~/.local/share/Qor_XQ_Data/ unless QOR_XQ_DATA_DIR is set.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh -DQOR_BUILD_TESTS=OFF -DQOR_BUILD_BENCHMARKS=OFF
scripts/install-data.sh build
exec build/bin/QOR_XQ_30
