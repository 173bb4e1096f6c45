#!/usr/bin/env bash
# Builds the engine and plays the bundled demo scenario in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target orvel_host
# Started in a folder of the build, so that the files a key script's snap:
# and dump: lines write land there, not among the sources.
mkdir -p build/demo-run
cd build/demo-run
exec ../orvel --dir ../../data "$@"
