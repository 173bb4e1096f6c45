#!/usr/bin/env bash
# Regenerates the demo data set's sounds with sox (Debian package "sox"):
# 1.wav a chime, 2.wav a step, 3.wav a bump. 8-bit or 16-bit PCM mono at
# 22050 Hz, written with the plain 44-byte header the engine reads.
set -euo pipefail
out="$(cd "$(dirname "$0")/../data/DATA1" && pwd)"
command -v sox >/dev/null || { echo "needs sox (apt-get install sox)" >&2; exit 1; }
common=(-r 22050 -c 1 -e signed-integer -b 16)
# A chime: two bell-like partials fading out.
sox -n "${common[@]}" "$out/1.wav" synth 0.6 sine 880 sine 1320 remix 1,2 fade q 0.005 0.6 0.55 gain -6
# A step: a short burst of brown noise, low-passed.
sox -n "${common[@]}" "$out/2.wav" synth 0.09 brownnoise fade q 0.003 0.09 0.07 lowpass 900 gain -3
# A bump: a low thud falling in pitch.
sox -n "${common[@]}" "$out/3.wav" synth 0.18 sine 140:60 fade q 0.002 0.18 0.15 gain -3
for f in "$out"/[123].wav; do
  size=$(stat -c %s "$f")
  [ "$(head -c 4 "$f")" = RIFF ] && [ "$(dd if="$f" bs=1 skip=36 count=4 2>/dev/null)" = data ] ||
    { echo "$f: not a 44-byte header" >&2; exit 1; }
  echo "$f: $size bytes"
done
