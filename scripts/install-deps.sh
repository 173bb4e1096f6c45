#!/usr/bin/env bash
# Installs what building, running and testing Orvel needs on Debian.
set -euo pipefail
pkgs=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
      libgtest-dev libbenchmark-dev liblua5.4-dev xvfb xdotool
      clang libclang-rt-14-dev)
pkgs+=(libsdl2-image-dev)  # PNG snapshots, and PNG input of the image converter tool
pkgs+=(libx11-dev)  # the window tests' checks of what the X server shows
pkgs+=(g++-mingw-w64-i686)  # the 32-bit Windows build (scripts/build-windows.sh)
# liblua5.4-dev: the anchor of the script benchmark only (skipped without it)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
# Wine runs the Windows build in CI. 32-bit Wine needs the i386 architecture.
# It is optional: when it cannot be installed, the runs under Wine are skipped.
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
  if ! { $SUDO dpkg --add-architecture i386 && $SUDO apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends wine wine32:i386; }; then
    echo "install-deps: Wine could not be installed; the tests under Wine will be skipped" >&2
  fi
fi
