#!/usr/bin/env bash
# Remakes the pictures of the README and docs/authoring.md
# (docs/pictures/<name>.png) with the headless engine from the small data
# sets beside them (docs/pictures/<name>/, see scripts/pictures.cmake).
# Give a name to remake one picture only.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target orvel_host >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake -DHOST="$PWD/build/orvel" -DROOT="$PWD" -DWORK="$tmp" -DMODE=make ${1:+-DONLY="$1"} -P scripts/pictures.cmake
