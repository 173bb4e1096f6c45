#!/usr/bin/env bash
# Draws the demo scenario's tile pictures (orvel-demoart) and turns them into
# its frame files (orvel-imgconv): data/DATA1/<id>.til for the overhead view,
# data/DATA1/VM<id>.til for the view map. TILESET.dat and VMTILESET.dat are
# written by hand beside them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target orvel_imgconv orvel_demoart >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
build/tools/orvel-demoart "$tmp"
mkdir -p data/DATA1
build/tools/orvel-imgconv --tiles 32 32 --first 1 "$tmp/tiles.bmp" 'data/DATA1/%d.til'
build/tools/orvel-imgconv --tiles 4 4 --first 1 "$tmp/vmtiles.bmp" 'data/DATA1/VM%d.til'
# The cellar's and the meadow's frames, from id 34.
build/tools/orvel-imgconv --tiles 32 32 --first 34 "$tmp/wildtiles.bmp" 'data/DATA1/%d.til'
build/tools/orvel-imgconv --tiles 4 4 --first 34 "$tmp/wildvmtiles.bmp" 'data/DATA1/VM%d.til'
# The hero on his other grounds and in the boat, from id 37.
build/tools/orvel-imgconv --tiles 32 32 --first 37 "$tmp/herotiles.bmp" 'data/DATA1/%d.til'
build/tools/orvel-imgconv --tiles 4 4 --first 37 "$tmp/herovmtiles.bmp" 'data/DATA1/VM%d.til'
# The tree of Brenmoor's cobbled street, from id 43.
build/tools/orvel-imgconv --tiles 32 32 --first 43 "$tmp/streettiles.bmp" 'data/DATA1/%d.til'
build/tools/orvel-imgconv --tiles 4 4 --first 43 "$tmp/streetvmtiles.bmp" 'data/DATA1/VM%d.til'
