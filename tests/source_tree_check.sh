#!/usr/bin/env bash
# Tests write only into the build folder. Run first (before) it lists what
# the source tree holds beyond its committed state; run last (after) it
# lists that again and fails on anything a test added: a new file, a
# changed one, a removed one. Build folders at the root are left out.
# Arguments: before|after, the source root, the list file (in the build folder).
set -u
mode=$1
root=$2
list=$3
if ! git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "source tree: not a git checkout, nothing to compare"
  exit 0
fi
state() {
  git -C "$root" status --porcelain --ignored --untracked-files=all | grep -vE '^(\?\?|!!) "?build[^/]*/' | sort
}
if [ "$mode" = before ]; then
  state >"$list"
  exit 0
fi
[ -f "$list" ] || { echo "source tree: no list from before the run"; exit 1; }
added=$(comm -13 "$list" <(state))
if [ -n "$added" ]; then
  echo "FAIL: the tests changed the source tree (they may write only into the build folder):"
  echo "$added"
  exit 1
fi
echo "source tree: the tests left it as they found it"
