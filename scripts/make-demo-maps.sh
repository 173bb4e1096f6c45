#!/usr/bin/env bash
# Turns the demo scenario's maps, drawn as text in tools/demo-maps/, into its
# map cell files data/DATA1/<name>.map with orvel-mapconv. MAPSET.dat names
# them; the map%d.dat files beside them are written by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target orvel_mapconv >/dev/null
for src in tools/demo-maps/*.txt; do
  build/tools/orvel-mapconv "$src" "data/DATA1/$(basename "$src" .txt).map"
done
