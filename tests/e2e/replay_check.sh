#!/usr/bin/env bash
# scripts/replay.sh's play-and-compare half on a very small sample, so that
# it cannot rot: the built engine against itself is all alike; against an
# engine whose transcript, snapshot and save differ, each difference is
# printed; a usage fault stops it with exit 2.
# Arguments: the host (orvel), the scenario writer, a work folder.
set -u
host=$1 gen=$2 work=$3
replay=$(cd "$(dirname "$0")/../.." && pwd)/scripts/replay.sh
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
host=$(cd "$(dirname "$host")" && pwd)/$(basename "$host")
sample=(--gen "$gen" --demo 1 --plain 1 --fuzz 1 --walks 1 --keys 30 --jobs 4)
failed=0
check() {
  if ! grep -qF -- "$2" "$work/$1.out"; then
    echo "FAIL: the $1 run does not print: $2"
    failed=1
  fi
}

# Replays the sample as run $1 against engine $2; its exit code must be $3.
replayAs() {
  "$replay" --old-bin "$host" --new-bin "$2" --work "$work/$1" "${sample[@]}" >"$work/$1.out" 2>&1
  local rc=$?
  cat "$work/$1.out"
  [ "$rc" = "$3" ] || { echo "FAIL: the $1 run: exit $rc, not $3"; failed=1; }
}

replayAs self "$host" 0
check self "replay: 4 cases,"
check self "all alike"

# An engine that plays the same and then changes its files: a line more in
# the transcript, the first pixel in memory of each snapshot (bottom left of
# a bottom-up picture), a NUL byte at the start of each saved pc.dat, and a
# file of its own.
changed=$work/changed-host
cat >"$changed" <<EOF
#!/usr/bin/env bash
"$host" "\$@"
rc=\$?
while (( \$# )); do
  [ "\$1" = --transcript ] && echo "T: changed by the test" >>"\$2"
  shift
done
for f in snap-*.bmp; do
  [ -f "\$f" ] || continue
  off=\$(od -An -tu4 -j10 -N4 "\$f" | tr -d ' ')
  printf '\x01\x02\x03' | dd of="\$f" bs=1 seek="\$off" conv=notrunc status=none
done
for f in save/*/pc.dat; do
  [ -f "\$f" ] && printf '\x00' | dd of="\$f" bs=1 seek=0 conv=notrunc status=none
done
echo more >extra.txt
exit \$rc
EOF
chmod +x "$changed"
replayAs changed "$changed" 1
check changed "== demo-1: "
check changed "  transcript.txt:"
check changed "    +T: changed by the test"
check changed "  snap-1.bmp: the pictures differ"
check changed "    1 of 800x650 pixels differ, the first at (0,649), all within (0,649)-(0,649)"
check changed "  save/end/pc.dat: the bytes differ from offset 0, of "
check changed "  save/again/: only in the old run ("
check changed "  extra.txt: only in the new run"
check changed "== fuzz-1: "
check changed "differ (demo-1 fuzz-1 plain-1 walk-demo_walk); their runs are in $work/changed/runs"
[ -f "$work/changed/runs/new/demo-1/transcript.txt" ] || { echo "FAIL: the differing runs were not kept"; failed=1; }
[ -d "$work/self/runs/new/demo-1" ] && { echo "FAIL: the matching runs were kept"; failed=1; }

for bad in "--keys x" "--jobs" "--frobnicate" "a b c"; do
  # shellcheck disable=SC2086
  "$replay" --old-bin "$host" --new-bin "$host" --work "$work/bad" $bad >"$work/bad.out" 2>&1
  rc=$?
  [ "$rc" = 2 ] || { echo "FAIL: replay.sh $bad: exit $rc, not 2"; cat "$work/bad.out"; failed=1; }
done

((failed)) && exit 1
echo "replay: checked"
