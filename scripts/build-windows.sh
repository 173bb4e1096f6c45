#!/usr/bin/env bash
# Builds the 32-bit Windows files (orvel.dll and orvel.exe) into build-win32/
# with Debian's mingw-w64 i686 cross toolchain (scripts/install-deps.sh
# installs it). Extra arguments go to the build step (a target, say).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${ORVEL_WIN32_BUILD:-build-win32}
if ! command -v i686-w64-mingw32-g++-posix >/dev/null && ! command -v i686-w64-mingw32-g++ >/dev/null; then
  echo "build-windows: the mingw-w64 i686 toolchain is not installed (g++-mingw-w64-i686)" >&2
  exit 1
fi
jobs=${ORVEL_JOBS:-$(nproc)}
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" -j"$jobs" "$@"
