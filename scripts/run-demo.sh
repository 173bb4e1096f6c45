#!/usr/bin/env bash
# Builds the engine and plays the bundled demo scenario in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target orvel_host
exec build/orvel --dir data "$@"
