#!/bin/sh
# The command-list check refuses what would let the guide drift: a command
# of the table without a usage, a usage of a name the table lacks, and a
# guide whose list differs from the generated one. Each case edits a copy of
# the real files in WORK and expects the failure with its message.
# Usage: command_list_checks.sh COMMAND_LIST GUIDE USAGES WORK
set -eu
tool=$1 guide=$2 usages=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
status=0

# expect NAME MESSAGE GUIDE USAGES: the tool fails and prints MESSAGE.
expect() {
  if "$tool" "$3" "$4" >"$work/$1.out" 2>&1; then
    echo "$1: the check passed" >&2
    status=1
  elif ! grep -q -F "$2" "$work/$1.out"; then
    echo "$1: missing message: $2" >&2
    cat "$work/$1.out" >&2
    status=1
  fi
}

# A command without its entry (NOOP's entry runs to the first blank line).
awk '/^NOOP( |$)/ { skip = 1 } skip && /^$/ { skip = 0; next } !skip' "$usages" >"$work/no-noop.txt"
expect missing "no usage for NOOP (1)" "$guide" "$work/no-noop.txt"

# A usage of a name the table lacks, and one written in the wrong case.
{ cat "$usages"; printf '\nFrobnicate x\n  Nothing.\n\nmessage text\n  Wrong case.\n'; } >"$work/extra.txt"
expect unknown "Frobnicate is not a command of the table" "$guide" "$work/extra.txt"
expect wrongcase "message is not a command of the table" "$guide" "$work/extra.txt"

# An entry without a description.
awk '/^PING( |$)/ { print; skip = 1; next } skip && /^$/ { skip = 0 } !skip' "$usages" >"$work/empty.txt"
expect empty "the usage of PING says nothing" "$guide" "$work/empty.txt"

# The guide edited by hand inside the list.
sed 's/^- `PING` (22):$/- `PING` (23):/' "$guide" >"$work/edited.md"
if cmp -s "$guide" "$work/edited.md"; then
  echo "edited: the guide has no PING line to edit" >&2
  status=1
fi
expect edited "differs from the command table" "$work/edited.md" "$usages"

exit $status
