#!/bin/sh
# Extracts every example of the guide marked with a file name (a fenced block
# whose info string holds "file=NAME") into a fresh data set, adds the binary
# art and map cells the text cannot show, and plays it headless. Fails on an
# ERROR or WARNING line, or when the examples' scripts did not run.
# Usage: authoring_examples.sh ORVEL GUIDE BINARY-FOLDER KEYS WORK
set -eu
orvel=$1 guide=$2 binary=$3 keys=$4 work=$5
rm -rf "$work"
mkdir -p "$work"
cp -R "$binary/." "$work/"
awk -v work="$work" '
  out == "" && /^```/ && match($0, /file=[^ ]+/) {
    name = substr($0, RSTART + 5, RLENGTH - 5)
    if (name ~ /(^|\/)\.\.(\/|$)/ || name ~ /^\//) { print "bad example name " name > "/dev/stderr"; exit 1 }
    out = work "/" name; printf "" > out; count++; next
  }
  out != "" && /^```/ { close(out); out = ""; next }
  out != "" { print > out }
  END { if (count == 0) { print "no examples marked with file=" > "/dev/stderr"; exit 1 } }
' "$guide"
cd "$work"
"$orvel" --headless --dir "$work" --keys "$keys" --transcript "$work/transcript.txt"
if grep -n -E 'ERROR|WARNING' transcript.txt; then
  echo "the guide's examples give the fault lines above" >&2
  exit 1
fi
# The start script, the trigger and the yell scripts of the examples must
# have run.
for line in "Welcome to the guide's map." "A trap clicks under your feet." "Hello! You carry 10 coins." \
  "You are not hurt." "The hills answer."; do
  if ! grep -q -F "$line" transcript.txt; then
    echo "missing line: $line" >&2
    cat transcript.txt >&2
    exit 1
  fi
done
