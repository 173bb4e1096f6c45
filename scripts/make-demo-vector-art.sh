#!/usr/bin/env bash
# Writes the demo scenario's first-person art, data/DATA1/VFSET.dat and
# data/DATA1/VTSET.dat, with orvel-demovector. VConfig.dat is written by
# hand beside them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target orvel_demovector >/dev/null
build/tools/orvel-demovector data/DATA1
