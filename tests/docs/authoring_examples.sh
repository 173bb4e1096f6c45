#!/bin/sh
# Extracts every example of the guide marked with a file name (a fenced block
# whose info string holds "file=NAME") into a fresh data set, adds the binary
# art and map cells the text cannot show, and plays it headless once per RUN.
# A block that also holds "variant=V" is not part of that data set: it is the
# file NAME as variant V changes it, laid over a copy of the set for the runs
# that ask for V (the guide's examples of mistakes).
# A run fails on an ERROR or WARNING line that its lines file does not list,
# or when its transcript does not show the lines of its lines file in that
# order (others may come between); a line "sound: TEXT" is looked for, in its
# order, in the run's sound log; a line "not: TEXT" fails the run when TEXT
# shows after the expected line before it (up to the next one).
# RUN is KEYS:LINES, then any number of ":CHANGE": "+V" lays variant V over
# the data set, "-FILE" removes FILE from it, and a last "~FILE=TEXT" drops
# the lines of FILE that begin with TEXT (which may hold colons; at least one
# line must go), for the runs that show what a recipe's piece does. Every run
# starts from the data set as the guide's examples make it.
# BINARY-FOLDERS is a colon-separated list of folders copied into the data
# set before the examples: the art, the map cells, a built plugin.
# Usage: authoring_examples.sh ORVEL GUIDE BINARY-FOLDERS WORK RUN...
set -eu
orvel=$1 guide=$2 binaries=$3 work=$4
shift 4
rm -rf "$work"
mkdir -p "$work/base" "$work/variants"
old_ifs=$IFS
IFS=:
for binary in $binaries; do
  cp -R "$binary/." "$work/base/"
done
IFS=$old_ifs
awk -v work="$work" '
  function bad(name) { return name ~ /(^|\/)\.\.(\/|$)/ || name ~ /^\// }
  out == "" && /^```/ && match($0, /file=[^ ]+/) {
    name = substr($0, RSTART + 5, RLENGTH - 5)
    variant = ""
    if (match($0, /variant=[^ ]+/)) variant = substr($0, RSTART + 8, RLENGTH - 8)
    if (bad(name) || bad(variant) || variant ~ /\//) { print "bad example name " name " " variant > "/dev/stderr"; exit 1 }
    # Two examples of one file would leave only the last one played.
    key = variant "/" name
    if (seen[key]++) { print "two examples of " name " " variant > "/dev/stderr"; exit 1 }
    if (variant == "") { out = work "/base/" name; count++ }
    else out = work "/variants/" variant "/" name
    folder = out
    sub(/\/[^\/]*$/, "", folder)
    system("mkdir -p \"" folder "\"")
    printf "" > out; next
  }
  out != "" && /^```/ { close(out); out = ""; next }
  out != "" { print > out }
  END { if (count == 0) { print "no examples marked with file=" > "/dev/stderr"; exit 1 } }
' "$guide"
run=0
for given in "$@"; do
  run=$((run + 1))
  keys=${given%%:*} rest=${given#*:}
  lines=${rest%%:*} changes= drop=
  [ "$rest" != "$lines" ] && changes=${rest#*:}
  case $changes in
    ~*) drop=${changes#\~} changes= ;;
    *:~*) drop=${changes#*:~} changes=${changes%%:~*} ;;
  esac
  set_dir="$work/run$run"
  rm -rf "$set_dir"
  cp -R "$work/base" "$set_dir"
  old_ifs=$IFS
  IFS=:
  for change in $changes; do
    case $change in
      +*)
        variant=${change#+}
        if [ ! -d "$work/variants/$variant" ]; then
          echo "run $run: the guide has no example of variant $variant" >&2
          exit 1
        fi
        cp -R "$work/variants/$variant/." "$set_dir/" ;;
      -*)
        file=${change#-}
        if [ ! -e "$set_dir/$file" ]; then
          echo "run $run: no $file to remove" >&2
          exit 1
        fi
        rm -f "$set_dir/$file" ;;
      *)
        echo "run $run: a change is +VARIANT or -FILE, not $change" >&2
        exit 1 ;;
    esac
  done
  IFS=$old_ifs
  if [ -n "$drop" ]; then
    file=${drop%%=*} text=${drop#*=}
    if [ "$file" = "$drop" ] || [ ! -f "$set_dir/$file" ]; then
      echo "run $run: a drop is ~FILE=TEXT of a file of the data set, not ~$drop" >&2
      exit 1
    fi
    # The text through the environment: awk -v would read its backslashes.
    if ! DROP="$text" awk 'index($0, ENVIRON["DROP"]) == 1 { dropped = 1; next } { print } END { exit !dropped }' \
      "$set_dir/$file" >"$set_dir/$file.kept"; then
      echo "run $run: no line of $file begins with $text" >&2
      exit 1
    fi
    mv "$set_dir/$file.kept" "$set_dir/$file"
  fi
  transcript="$work/transcript$run.txt" sounds="$work/sounds$run.txt"
  (cd "$set_dir" && "$orvel" --headless --seed 1 --dir "$set_dir" --keys "$keys" \
    --transcript "$transcript" --sound-log "$sounds")
  # The fault lines the run expects are in its lines file; any other fails.
  if ! awk -v want="$lines" '
    BEGIN {
      n = 0
      while ((getline l < want) > 0)
        if (l !~ /^#/ && l ~ /ERROR|WARNING/) w[n++] = l
    }
    /ERROR|WARNING/ {
      ok = 0
      for (i = 0; i < n; i++) if (index($0, w[i])) ok = 1
      if (!ok) { print FILENAME ":" FNR ": " $0; bad = 1 }
    }
    END { exit bad }
  ' "$transcript"; then
    echo "run $run: the guide's examples give the fault lines above" >&2
    exit 1
  fi
  # Each expected line must come after the one before it: the "sound: "
  # lines in the sound log, the others in the transcript. The "not: " lines
  # after an expected line hold until the next one is found.
  for log in "$transcript" "$sounds"; do
    sound=0
    [ "$log" = "$sounds" ] && sound=1
    if ! awk -v want="$lines" -v sound=$sound '
      BEGIN {
        # i and n start as numbers, so w[i] is w[0] and not w[""].
        i = 0; n = 0; m = 0
        while ((getline l < want) > 0) {
          if (l == "" || l ~ /^#/) continue
          if (l ~ /^not: /) {
            if (!sound) { x[m] = substr(l, 6); after[m++] = n }
            continue
          }
          if ((l ~ /^sound: /) != sound) continue
          w[n++] = sound ? substr(l, 8) : l
        }
      }
      {
        for (j = 0; j < m; j++)
          if (after[j] == i && index($0, x[j])) {
            print FILENAME ":" FNR ": shows " x[j] > "/dev/stderr"; bad = 1
          }
      }
      i < n && index($0, w[i]) { i++ }
      END {
        if (bad) exit 1
        if (i < n) { print "missing, in order: " w[i] > "/dev/stderr"; exit 1 }
      }
    ' "$log"; then
      cat "$log" >&2
      exit 1
    fi
  done
done
