#!/usr/bin/env bash
# Real kills over the running game's slot. Each of three plays of the
# tests/data/slot_kill data set is run by the real headless engine once to
# list its changing file operations, then again and again, killed with
# SIGKILL just before the n-th operation of each kind (open, write, rename,
# unlink, mkdir, rmdir) in turn, and started once more, so that its start-up
# recovery runs. The slot must then hold, byte for byte, the whole game of
# before the play or the whole game after it, with the player's coins
# counted once (in the pack, as the engine's sidebar shows them, or on
# map 1), and nothing of a journal or folder swap left beside it.
#   map-change  load, take the coins, walk over map 1's edge (SAVE: saves)
#   quit-save   load, take the coins, Q, save, quit
#   new-game    a new game from the main menu over the game quit-save made
# Usage: scripts/kill-sweep.sh [build folder]  (default: build; its orvel is
# run, and its kill-sweep folder is the work folder)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd) || exit 2
orvel=$build/orvel
data=$root/tests/data/slot_kill/DATA1
work=$build/kill-sweep
[ -x "$orvel" ] || { echo "kill-sweep: no engine at $orvel (build it first)" >&2; exit 2; }
rm -rf "$work"
mkdir -p "$work"
kinds="open write rename unlink mkdir rmdir"
failures=0
total_kills=0
total_runs=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run NAME KEYS [VAR=VALUE...]: the engine in $work/run on the keys given
# (one a line); its exit status.
run() {
  local name=$1 keys=$2
  shift 2
  printf '%b' "$keys" >"$work/$name.keys"
  # In a subshell of its own, whose report of the kill is not wanted.
  (
    env "$@" "$orvel" --headless --seed 1 --dir "$work/run" --keys "$work/$name.keys" \
      --transcript "$work/$name.txt" >"$work/$name.out" 2>&1
    exit $?
  ) 2>/dev/null
}

# The slot as it is now, one line a file: its digest and name.
slot_state() {
  (cd "$work/run/save/Default1" 2>/dev/null && find . -type f -print0 | sort -z | xargs -0 -r sha256sum)
}

# The coins of the game the slot holds: the pack's (the sidebar's last
# GOLD= after loading it) and map 1's (its saved item list in the slot, or
# the data set's), one number.
coins() {
  run count '3\n' >/dev/null 2>&1
  local pack map
  pack=$(grep -o 'GOLD=[0-9]*' "$work/count.txt" | tail -1 | cut -d= -f2)
  [ -n "$pack" ] || { echo "-1"; return; }
  map=$work/run/save/Default1/map1.dat
  [ -f "$map" ] || map=$work/run/DATA1/map1.dat
  # Item lines "I: <id> <definition> <x> <y> ; <count> ...": coins are
  # definition 1.
  awk -v pack="$((10#$pack))" '
    /^ILIST:/ { items = 1; next }
    items && /^END/ { items = 0 }
    items && /^I:/ { split($0, side, ";"); split(side[1], left, " "); split(side[2], right, " ");
                     if (left[3] == 1) sum += right[1] }
    END { print pack + sum }' "$map"
}

# The save folder with the game of before the play.
restore() {
  rm -rf "$work/run/save"
  cp -r "$work/before" "$work/run/save"
}

# sweep NAME KEYS: one play, killed at every operation in turn.
sweep() {
  local name=$1 keys=$2
  restore
  local before after
  before=$(slot_state)
  local before_coins
  before_coins=$(coins)
  restore
  rm -f "$work/ops.log"
  run "$name-whole" "$keys" ORVEL_TEST_FILE_OP_LOG="$work/ops.log" || fail "$name: the whole play failed"
  after=$(slot_state)
  local after_coins
  after_coins=$(coins)
  cp -r "$work/run/save" "$work/after-$name"
  [ "$before" != "$after" ] || fail "$name: the play did not change the slot"
  [ "$before_coins" = 50 ] || fail "$name: the game before holds $before_coins coins, not 50"
  [ "$after_coins" = 50 ] || fail "$name: the game after holds $after_coins coins, not 50"
  local kills=0 old=0 new=0 counts="" kind n count
  for kind in $kinds; do
    count=$(grep -c "^$kind " "$work/ops.log")
    counts="$counts $kind $count,"
    for ((n = 1; n <= count; n++)); do
      restore
      run kill "$keys" ORVEL_TEST_FILE_OP_SIGNAL="$kind:$n:KILL"
      local status=$?
      total_runs=$((total_runs + 2))
      if [ "$status" -ne 137 ]; then
        fail "$name: $kind $n: the engine was not killed (exit $status)"
        continue
      fi
      kills=$((kills + 1))
      # The next start, with nothing to do: its recovery runs.
      run restart '' || fail "$name: $kind $n: the next start failed"
      if grep -E '^[TF]: (ERROR|WARNING)' "$work/restart.txt" >/dev/null; then
        fail "$name: $kind $n: the next start said: $(grep -E 'ERROR|WARNING' "$work/restart.txt" | head -1)"
      fi
      local left
      # (The save folder's lock file stays: it is the engine's own.)
      left=$(find "$work/run/save" -maxdepth 1 -name '*.tmp' ! -name '%held.tmp' | head -1)
      [ -z "$left" ] || fail "$name: $kind $n: $left is left"
      local now
      now=$(slot_state)
      if [ "$now" = "$before" ]; then
        old=$((old + 1))
      elif [ "$now" = "$after" ]; then
        new=$((new + 1))
      else
        fail "$name: $kind $n: the slot holds neither the old game nor the new"
        cp -r "$work/run/save" "$work/mixed-$name-$kind-$n"
      fi
    done
  done
  total_kills=$((total_kills + kills))
  echo "$name: $kills kills (${counts%,} ): $old left the old game, $new the new"
}

mkdir -p "$work/run"
cp -r "$data" "$work/run/DATA1"
# The game before: a new game, as the engine starts it.
run setup '1\n' || fail "the new game failed"
cp -r "$work/run/save" "$work/before"
sweep map-change '3\nG\ntext:1\nEnter\nRight\nRight\nRight\nY\n'
sweep quit-save '3\nG\ntext:1\nEnter\nQ\nY\nY\n'
# The game before the new game: the one quit-save made.
rm -rf "$work/before"
cp -r "$work/after-quit-save" "$work/before"
sweep new-game '1\n'
echo "kill-sweep: $total_kills real kills, $total_runs runs, $failures failures"
[ "$failures" -eq 0 ]
