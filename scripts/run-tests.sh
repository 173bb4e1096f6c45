#!/usr/bin/env bash
# Builds everything and runs every test: once plainly, once under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=${ORVEL_JOBS:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")
# A short bounded libFuzzer run over the data-file readers (clang build).
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORVEL_FUZZ=ON -DORVEL_TESTS=OFF -DORVEL_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target data_reader_fuzz
fuzz_corpus=$(mktemp -d)
build-fuzz/fuzz/data_reader_fuzz -max_total_time=20 -rss_limit_mb=2048 -print_final_stats=0 \
  -artifact_prefix="$PWD/build-fuzz/" "$fuzz_corpus" "$PWD/fuzz/corpus/data_reader" 2>build-fuzz/data_reader_fuzz.log \
  || { tail -60 build-fuzz/data_reader_fuzz.log; rm -rf "$fuzz_corpus"; exit 1; }
rm -rf "$fuzz_corpus"
tail -1 build-fuzz/data_reader_fuzz.log
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DORVEL_SANITIZE=ON -DORVEL_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
