#!/usr/bin/env bash
# The Windows build under Wine. Headless: the demo walk (and the load that
# follows it) gives the same transcript, line for line, and the same saved
# files as the Linux build. In a window (a private Xvfb server): the demo
# opens its window, shows the map, and its snapshot's map view holds the
# same pixels as the headless Linux run's.
# Arguments: the source root, the Linux orvel, the Windows build folder, the
# work folder (in the build folder). Exit 77 (skipped) without Wine or
# without the Windows build.
set -u
root=$1 orvel=$2 win=$3 work=$4
. "$(dirname "$0")/wine_start.sh"
cases=$root/tests/e2e/cases

# --- headless: the demo walk, then the load of its save -------------------------
for side in linux wine; do
  mkdir -p "$work/$side"
  cp -r "$root/data/." "$work/$side/"
done
n=0
for keys in demo_walk.keys demo_walk_load.keys; do
  n=$((n + 1))
  "$orvel" --headless --dir "$work/linux" --keys "$cases/$keys" --transcript "$work/linux/transcript$n.txt" \
    2>"$work/linux/stderr$n.txt" || fail "the Linux run of $keys failed"
  (unset DISPLAY; wine "$win/orvel.exe" --headless --dir "$(winpath "$work/wine")" --keys "$(winpath "$cases/$keys")" \
    --transcript "$(winpath "$work/wine/transcript$n.txt")" >"$work/wine/stdout$n.txt" 2>"$work/wine/stderr$n.txt") ||
    fail "the run under Wine of $keys failed: $(tail -5 "$work/wine/stderr$n.txt")"
  [ -s "$work/linux/transcript$n.txt" ] || fail "the Linux run of $keys wrote no transcript"
  if ! diff -u "$work/linux/transcript$n.txt" "$work/wine/transcript$n.txt" >"$work/transcript$n.diff"; then
    echo "FAIL: the transcripts of $keys differ (Linux ---, Wine +++):"
    head -40 "$work/transcript$n.diff"
    exit 1
  fi
done
for f in save/demo/pc.dat save/demo/save.dat save/demo/version.dat save/game.dat save/again/pc.dat; do
  [ -f "$work/linux/$f" ] || fail "the Linux run wrote no $f"
  cmp -s "$work/linux/$f" "$work/wine/$f" || fail "$f differs between Linux and Wine"
done
echo "headless: $(cat "$work"/linux/transcript*.txt | wc -l) transcript lines and the saves equal"

# --- the test plugins as DLLs: the plugin case's transcript, as on Linux --------
plugins=$win/tests/plugin
if [ -f "$plugins/testplugin_one.dll" ]; then
  mkdir -p "$work/plugin"
  cp -r "$root/tests/data/plugin_game/." "$work/plugin/"
  # The data set names its plugins as on Linux; Windows loads any file name.
  for p in one badmain nocommand; do cp "$plugins/testplugin_$p.dll" "$work/plugin/DATA1/testplugin_$p.so"; done
  cp "$plugins/testplugin_two.dll" "$work/plugin/testplugin_two.so"
  (unset DISPLAY; wine "$win/orvel.exe" --headless --dir "$(winpath "$work/plugin")" \
    --keys "$(winpath "$cases/plugin_commands.keys")" --transcript "$(winpath "$work/plugin/transcript.txt")" \
    >"$work/plugin/stdout.txt" 2>"$work/plugin/stderr.txt") ||
    fail "the plugin run under Wine failed: $(tail -5 "$work/plugin/stderr.txt")"
  if ! diff -u "$cases/plugin_commands.expected" "$work/plugin/transcript.txt" >"$work/plugin.diff"; then
    echo "FAIL: the plugin transcript under Wine differs (expected ---, Wine +++):"
    head -40 "$work/plugin.diff"
    exit 1
  fi
  echo "plugins: the DLL plugins give the Linux transcript"
else
  fail "no test plugin DLLs in $plugins"
fi

# --- a window under Xvfb ----------------------------------------------------------
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed: the window run under Wine is left out"
  exit 77
fi
# Wine's own desktop process, started by the runs without a display, would
# refuse the window: the window run starts a Wine of its own.
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
printf 'wait:300\n1\nwait:300\nRight\nwait:300\nsnap:map.bmp\nwait:1000\nCtrl+Q\nY\n' >"$work/window.keys"
for side in linuxw winew; do
  mkdir -p "$work/$side"
  cp -r "$root/data/." "$work/$side/"
  # A real-time window and virtual time reach different animation steps of
  # the river's tiles: the compared view is drawn without animation.
  sed -i 's/^ANIMATE:.*/ANIMATE: 0/' "$work/$side/DATA1/scenario1.dat"
done
(cd "$work/linuxw" && "$orvel" --headless --dir "$work/linuxw" --keys "$work/window.keys" >/dev/null 2>&1) ||
  fail "the headless Linux run of the window keys failed"
cat >"$work/window.sh" <<INNER
#!/usr/bin/env bash
cd "$work/winew"
wine "$win/orvel.exe" --dir "$(winpath "$work/winew")" --keys "$(winpath "$work/window.keys")" \\
  --transcript "$(winpath "$work/winew/transcript.txt")" >stdout.txt 2>stderr.txt &
pid=\$!
found=0
if command -v xdotool >/dev/null 2>&1; then
  for _ in \$(seq 1 600); do
    if xdotool search --name '^Orvel Framework \\(v2\\.0\\)\$' >/dev/null 2>&1; then found=1; break; fi
    kill -0 \$pid 2>/dev/null || break
    sleep 0.05
  done
  [ \$found = 1 ] || echo "no window titled Orvel Framework (v2.0)" >>stderr.txt
else
  found=1
fi
wait \$pid
rc=\$?
[ \$found = 1 ] || exit 3
exit \$rc
INNER
chmod +x "$work/window.sh"
timeout 120 "$root/tests/platform/with_display.sh" "$work/window.sh"
rc=$?
[ $rc = 0 ] || fail "the window run under Wine ended with $rc: $(tail -5 "$work/winew/stderr.txt")"
shot=$work/winew/map.bmp
ref=$work/linuxw/map.bmp
[ -s "$shot" ] || fail "the window run wrote no snapshot"
[ "$(head -c 2 "$shot")" = "BM" ] || fail "the snapshot is not a BMP file"
[ "$(head -c 26 "$shot" | tail -c 8 | od -An -tx1)" = "$(head -c 26 "$ref" | tail -c 8 | od -An -tx1)" ] ||
  fail "the window's client area has not the size of the headless one"
grep -q "^T: CMD: EAST" "$work/winew/transcript.txt" || fail "the window run did not take its step east"
# The map view (the top rows of the client area, stored last in the
# bottom-up file) is drawn from the same tiles whatever the fonts.
le() { od -An -t"u$3" -j "$2" -N "$3" "$1" | tr -d ' '; }
width=$(le "$shot" 18 4) bits=$(le "$shot" 28 2) offset=$(le "$shot" 10 4)
size=$(stat -c %s "$shot")
stride=$(( (width * bits / 8 + 3) / 4 * 4 ))
view=$(( stride * 300 ))
[ "$width" -gt 0 ] && [ $((offset + view)) -lt "$size" ] || fail "the snapshot is too small ($width wide, $size bytes)"
cmp -s <(tail -c "$view" "$shot") <(tail -c "$view" "$ref") || fail "the map view differs from the headless run's"
lit=$(head -c $((size - view)) "$shot" | tail -c +55 | tr -d '\000' | wc -c)
[ "$lit" -gt 0 ] || fail "the text below the map view is blank"
echo "window: opened, map view equal to the headless run's, $lit lit bytes of text"
