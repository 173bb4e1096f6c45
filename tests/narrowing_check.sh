#!/usr/bin/env bash
# Every narrowing to a 16- or 8-bit type in the engine's own code says what
# it means (platform/narrowing.h: SaturateCast, WrapCast, CheckedCast,
# AsByte, AsChar), and every scan reads into a wide type: this fails on a
# raw cast to such a type and on a short scan (%hd, %hu, %hhu...), naming
# file:line. Tests, fuzzers, benchmarks and third-party code are not the
# engine's; the one header that defines the helpers casts for them all.
# Argument: the source root.
set -u
root=${1:-.}
cd "$root" || exit 2
folders=(platform framework shell graphics world rules script ui host tools)
small='(std::)?(u?int(8|16)_t|u?int_(least|fast)(8|16)_t)|short|short int|unsigned short|unsigned short int|signed short|unsigned char|signed char|char'
patterns=(
  "static_cast<\s*($small)\s*>"
  "[^A-Za-z0-9_]\(\s*(const\s+)?($small)\s*\)\s*[A-Za-z0-9_(]"
  "(^|[^A-Za-z0-9_:<])(std::)?u?int(8|16)_t\("
  "%[-+ #0]*\*?[0-9]*hh?[diouxXn]"
  "SCN[diouxX](8|16)"
)
present=()
for folder in "${folders[@]}"; do [ -d "$folder" ] && present+=("$folder"); done
hits=$(for pattern in "${patterns[@]}"; do
  grep -rnE --include='*.cpp' --include='*.h' "$pattern" "${present[@]}" | grep -v '^platform/narrowing\.h:'
done | sort -t: -k1,1 -k2,2n -u)
if [ -n "$hits" ]; then
  # file:line: what to say instead, then the line itself
  echo "$hits" | sed -E 's/^([^:]+:[0-9]+):[[:space:]]*(.*)$/\1: raw narrowing (use SaturateCast, WrapCast, CheckedCast, AsByte or AsChar; scan wide): \2/'
  echo "FAIL: raw narrowings in the engine's sources"
  exit 1
fi
echo "narrowing: every narrowing in the engine's sources says what it means"
