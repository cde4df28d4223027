#!/usr/bin/env bash
# Builds the fuzzers of the backup reader and of the old Paradox tables with clang and
# AddressSanitizer in build-fuzz/ and runs each for a minute on a seed corpus from the writers.
# Fails on a crash, a hang or a broken reader promise. A fixed seed makes a run repeatable;
# longer campaigns run by hand with other seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-fuzz
flags="-fsanitize=address,fuzzer-no-link"
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQOR_BUILD_TESTS=OFF -DQOR_BUILD_BENCHMARKS=OFF -DQOR_BUILD_FUZZERS=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$dir" --parallel "${QOR_JOBS:-$(nproc)}" --target backupformat_fuzzer backupformat_seeds paradox_fuzzer paradox_seeds

work="$dir/fuzz/backupformat"
rm -rf "$work/seeds"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
"$dir/core/format/backupformat_seeds" "$work/seeds"

# New findings go into the corpus folder; the seeds stay as the writer made them.
"$dir/core/format/backupformat_fuzzer" \
  -seed=1 -max_total_time=60 -timeout=10 -max_len=16384 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds"

work="$dir/fuzz/paradox"
rm -rf "$work/seeds"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
"$dir/converter/paradox_seeds" "$work/seeds"
"$dir/converter/paradox_fuzzer" \
  -seed=1 -max_total_time=60 -timeout=10 -max_len=16384 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds"
