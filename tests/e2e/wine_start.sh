# The common start of the runs under Wine, sourced with $win (the Windows
# build folder) and $work (the work folder, in the build folder) set: exits
# 77 (skipped) without Wine or without the Windows build, makes a fresh work
# folder with a Wine prefix of its own (its server ended on exit), and
# gives fail and winpath.
if ! command -v wine >/dev/null 2>&1; then
  echo "SKIP: Wine is not installed (scripts/install-deps.sh installs wine32 when it can)"
  exit 77
fi
if [ ! -f "$win/orvel.exe" ] || [ ! -f "$win/orvel.dll" ]; then
  echo "SKIP: no Windows build in $win (the windows_build test makes it)"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" WINEARCH=win32
trap 'wineserver -k 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Wine reaches the Linux files through drive Z:.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -5 "$work/wineboot.log")"
