#!/usr/bin/env bash
# The layers above platform/ reach the machine only through it: no SDL or
# window-system headers, no POSIX file or library headers, and none of the C
# library's clock, random generator or environment (time must come from the
# platform clock, chance from the engine's seeded generator).
# Argument: the source root.
set -u
root=$1
# host/ and tools/ are programs beside the engine, not layers of it.
layers=(framework shell graphics world rules script ui)
include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^">]*|SDL2/[^">]*|X11/[^">]*|wayland-[^">]*|windows\.h|unistd\.h|dirent\.h|fcntl\.h|dlfcn\.h|sys/[^">]*|pthread\.h)[">]'
call_re='(^|[^A-Za-z0-9_.>])(rand|srand|time|getenv|secure_getenv)[[:space:]]*\('
bad=0
# A wrong root would skip every layer and pass without looking at anything.
if [ ! -d "$root/framework" ]; then
  echo "FAIL: no framework/ under $root"
  exit 1
fi
for layer in "${layers[@]}"; do
  [ -d "$root/$layer" ] || continue
  while IFS= read -r -d '' file; do
    rel=${file#"$root"/}
    # Comments and string literals may say anything.
    code=$(sed -e 's|//.*$||' "$file")
    if hits=$(grep -nE "$include_re" <<<"$code"); then
      sed "s|^|$rel:|" <<<"$hits"; bad=1
    fi
    if hits=$(sed -e 's#"\([^"\\]\|\\.\)*"#""#g' <<<"$code" | grep -nE "$call_re"); then
      sed "s|^|$rel:|" <<<"$hits"; bad=1
    fi
  done < <(find "$root/$layer" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
done
if [ "$bad" -ne 0 ]; then
  echo "FAIL: the lines above bypass platform/"
  exit 1
fi
echo "layering: no layer above platform/ reaches SDL, the OS, the C clock, rand or getenv"
