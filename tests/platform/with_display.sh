#!/usr/bin/env bash
# Runs a command against a private Xvfb server, so the SDL backend opens a
# real window. Exits 77 (a skip) only when no Xvfb is installed. The server
# must not reset when a test closes its last connection, or the next one fails.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
mkdir -p "${TMPDIR:-/tmp}"
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo_dir/display" 2>"$fifo_dir/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$fifo_dir"' EXIT
for _ in $(seq 1 100); do
  [ -s "$fifo_dir/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb failed to start:"; cat "$fifo_dir/xvfb.log"; exit 1
  fi
  sleep 0.05
done
if [ ! -s "$fifo_dir/display" ]; then echo "Xvfb gave no display"; exit 1; fi
export DISPLAY=":$(head -n1 "$fifo_dir/display")"
export SDL_VIDEODRIVER=x11
export ORVEL_REQUIRE_DISPLAY=1
unset WAYLAND_DISPLAY
"$@"
