#!/bin/sh
# Writes the guide's example marked "source=NAME" (a fenced block whose info
# string holds it) to OUT, so the build compiles the code the guide shows.
# Usage: extract_source.sh GUIDE NAME OUT
set -eu
guide=$1 name=$2 out=$3
awk -v name="$name" '
  !inside && /^```/ && index($0, "source=" name) { inside = 1; found++; next }
  inside && /^```/ { inside = 0; next }
  inside { print }
  END { if (found != 1) { print "the guide has " found + 0 " examples marked source=" name > "/dev/stderr"; exit 1 } }
' "$guide" >"$out.tmp"
mv "$out.tmp" "$out"
