#!/bin/sh
# Extracts every example of the guide marked with a file name (a fenced block
# whose info string holds "file=NAME") into a fresh data set, adds the binary
# art and map cells the text cannot show, and plays it headless once per RUN.
# A run fails on an ERROR or WARNING line, or when its transcript does not
# show the lines of its lines file in that order (others may come between);
# a line "sound: TEXT" is looked for, in its order, in the run's sound log.
# RUN is KEYS:LINES or KEYS:LINES:FILE, FILE being a data-set file removed
# before that run.
# Usage: authoring_examples.sh ORVEL GUIDE BINARY-FOLDER WORK RUN...
set -eu
orvel=$1 guide=$2 binary=$3 work=$4
shift 4
rm -rf "$work"
mkdir -p "$work"
cp -R "$binary/." "$work/"
awk -v work="$work" '
  out == "" && /^```/ && match($0, /file=[^ ]+/) {
    name = substr($0, RSTART + 5, RLENGTH - 5)
    if (name ~ /(^|\/)\.\.(\/|$)/ || name ~ /^\//) { print "bad example name " name > "/dev/stderr"; exit 1 }
    # Two examples of one file would leave only the last one played.
    if (seen[name]++) { print "two examples of " name > "/dev/stderr"; exit 1 }
    out = work "/" name; printf "" > out; count++; next
  }
  out != "" && /^```/ { close(out); out = ""; next }
  out != "" { print > out }
  END { if (count == 0) { print "no examples marked with file=" > "/dev/stderr"; exit 1 } }
' "$guide"
cd "$work"
run=0
for given in "$@"; do
  run=$((run + 1))
  keys=${given%%:*} rest=${given#*:}
  lines=${rest%%:*} remove=
  [ "$rest" != "$lines" ] && remove=${rest#*:}
  [ -n "$remove" ] && rm -f "$work/$remove"
  transcript="$work/transcript$run.txt" sounds="$work/sounds$run.txt"
  # Every run starts from a fresh save slot.
  rm -rf "$work/save"
  "$orvel" --headless --seed 1 --dir "$work" --keys "$keys" --transcript "$transcript" --sound-log "$sounds"
  if grep -n -E 'ERROR|WARNING' "$transcript"; then
    echo "run $run: the guide's examples give the fault lines above" >&2
    exit 1
  fi
  # Each expected line must come after the one before it: the "sound: "
  # lines in the sound log, the others in the transcript.
  for log in "$transcript" "$sounds"; do
    sound=0
    [ "$log" = "$sounds" ] && sound=1
    if ! awk -v want="$lines" -v sound=$sound '
      BEGIN {
        # i and n start as numbers, so w[i] is w[0] and not w[""].
        i = 0; n = 0
        while ((getline l < want) > 0) {
          if (l == "" || l ~ /^#/) continue
          if ((l ~ /^sound: /) != sound) continue
          w[n++] = sound ? substr(l, 8) : l
        }
      }
      i < n && index($0, w[i]) { i++ }
      END { if (i < n) { print "missing, in order: " w[i] > "/dev/stderr"; exit 1 } }
    ' "$log"; then
      cat "$log" >&2
      exit 1
    fi
  done
done
