#!/usr/bin/env bash
# The real engine in an SDL window (run through with_display.sh): the window
# opens with its title, a snap: line writes a picture that is not blank, and
# the quit request (SIGTERM, as a terminal sends it) ends the engine cleanly.
# Arguments: the orvel program, the data folder to copy as the working folder.
. "$(dirname "$0")/work_copy.sh"
printf 'wait:300\nsnap:shot.bmp\n' >"$work/keys.txt"
cd "$work"
"$orvel" --dir "$work" --keys keys.txt --transcript transcript.txt 2>stderr.txt &
pid=$!
fail() { echo "FAIL: $*"; kill -KILL "$pid" 2>/dev/null; cat stderr.txt; exit 1; }
for _ in $(seq 1 200); do
  [ -s shot.bmp ] && break
  kill -0 "$pid" 2>/dev/null || fail "the engine ended before its snapshot"
  sleep 0.05
done
[ -s shot.bmp ] || fail "no snapshot after 10 s"
if command -v xdotool >/dev/null 2>&1; then
  xdotool search --name '^Orvel Framework \(v2\.0\)$' >/dev/null || fail "no window titled Orvel Framework (v2.0)"
fi
kill -TERM "$pid"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "the engine did not end on the quit request"
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || fail "the engine exited with $rc"
[ "$(head -c 2 shot.bmp)" = "BM" ] || fail "the snapshot is not a BMP file"
# Any pixel byte that is not zero: the picture is not all black.
lit=$(tail -c +55 shot.bmp | tr -d '\000' | wc -c)
[ "$lit" -gt 0 ] || fail "the snapshot is blank"
echo "window opened, snapshot has $lit lit bytes, clean exit"
