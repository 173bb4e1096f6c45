#!/usr/bin/env bash
# The Windows build: orvel.dll and orvel.exe cross-built with mingw-w64 into
# the build folder, the DLL showing exactly the entry points liborvel.so
# shows, and both carrying their own runtime (only system DLLs imported).
# Arguments: the source root, the output folder, liborvel.so.
# Exit 77 (skipped) when the cross toolchain is not installed.
set -u
root=$1 out=$2 lib=$3
objdump=i686-w64-mingw32-objdump
if ! command -v "$objdump" >/dev/null ||
   ! { command -v i686-w64-mingw32-g++-posix || command -v i686-w64-mingw32-g++; } >/dev/null; then
  echo "SKIP: the mingw-w64 i686 toolchain is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
if ! ORVEL_WIN32_BUILD="$out" ORVEL_JOBS=${ORVEL_WIN32_JOBS:-6} "$root/scripts/build-windows.sh" >"$out.log" 2>&1; then
  echo "FAIL: the Windows build failed:"
  grep -E "error|Error" "$out.log" | head -40
  exit 1
fi
fail=0
for f in orvel.dll orvel.exe; do
  if ! "$objdump" -f "$out/$f" 2>/dev/null | grep -q "file format pei-i386"; then
    echo "FAIL: $out/$f is not a 32-bit Windows file"
    fail=1
  fi
done
[ $fail = 0 ] || exit 1
# The export table's names, as objdump lists them.
exports() {
  "$objdump" -p "$1" |
    awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^[ \t]*\[/ { print $NF; next } on { on = 0 }' | sort -u
}
dll=$(exports "$out/orvel.dll")
linux=$(nm -D --defined-only "$lib" | awk 'NF >= 3 { print $3 }' | sed 's/@.*//' | sort -u)
if [ -z "$dll" ] || [ "$dll" != "$linux" ]; then
  echo "FAIL: orvel.dll exports:"
  echo "$dll"
  echo "liborvel.so exports:"
  echo "$linux"
  fail=1
fi
system='^(KERNEL32|USER32|GDI32|WINMM|msvcrt|ADVAPI32)\.dll$'
for f in orvel.dll orvel.exe; do
  other=$("$objdump" -p "$out/$f" | awk '/DLL Name:/ { print $3 }' | grep -viE "$system")
  if [ -n "$other" ]; then
    echo "FAIL: $f needs DLLs that a Windows machine does not have: $(echo $other)"
    fail=1
  fi
done
# The test plugins: DLLs showing their two routines (the one without a
# command routine only the first), needing orvel.dll and the system only.
for p in one two badmain nocommand; do
  f=$out/tests/plugin/testplugin_$p.dll
  want="APIPlugInCommand APIPlugInMain"
  [ $p = nocommand ] && want="APIPlugInMain"
  got=$(exports "$f" | tr '\n' ' ' | sed 's/ $//')
  [ "$got" = "$want" ] || { echo "FAIL: $f exports '$got', expected '$want'"; fail=1; }
  other=$("$objdump" -p "$f" | awk '/DLL Name:/ { print $3 }' | grep -viE "$system" | grep -vx orvel.dll)
  [ -z "$other" ] || { echo "FAIL: $f needs $(echo $other)"; fail=1; }
done
[ $fail = 0 ] || exit 1
echo "orvel.dll exports: $(echo $dll); the test plugins build as DLLs"
