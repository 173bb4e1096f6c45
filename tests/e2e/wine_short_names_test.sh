#!/usr/bin/env bash
# The Windows build under Wine: a save folder's 8.3 short name is another
# name of that folder, never a save of its own. F3 with the short name of
# the running game's slot (save\Default10) is refused, and after Q, Y, Y
# the slot is the same real folder, whole, and no folder of the short name
# is made.
# Arguments: the source root, the Windows build folder, the work folder.
# Exit 77 (skipped) without Wine or without the Windows build.
set -u
root=$1 win=$2 work=$3
. "$(dirname "$0")/wine_start.sh"

dir=$work/run
cp -r "$root/tests/data/saves_convert" "$dir"
rm -rf "$dir/save/Default1-conv"
# Data set 10, so that its slot's name is no 8.3 name itself.
mv "$dir/DATA1" "$dir/DATA10"
{ cat "$dir/DATA10/main.cfg"; echo "DATASET: 10"; } >"$dir/settings.cfg"
mkdir "$dir/save/Default10"
cp "$dir/save/alpha/"* "$dir/save/Default10/"
printf 'QUILLBARROW977 DATA V1\n\nMAIN: 3\n' >"$dir/save/Default10/version.dat"
inode=$(stat -c %i "$dir/save/Default10")

# The short name Wine gives the slot.
short=$(wine cmd /c dir /x "$(winpath "$dir/save")" 2>/dev/null | tr -d '\r' |
  awk '$NF == "Default10" && $(NF-1) != "<DIR>" { print $(NF-1) }')
case $short in
  ''|Default10|DEFAULT10) fail "no short name of save\\Default10 (\"$short\")" ;;
esac

printf '3\nF3\nEsc\ntext:%s\nEnter\nQ\nY\nY\n' "$short" >"$work/keys"
(unset DISPLAY; wine "$win/orvel.exe" --headless --dir "$(winpath "$dir")" --keys "$(winpath "$work/keys")" \
  --transcript "$(winpath "$work/transcript.txt")" settings.cfg >"$work/stdout.txt" 2>"$work/stderr.txt") ||
  fail "the run under Wine failed: $(tail -5 "$work/stderr.txt")"
shown=$(grep -v '^F:  ' "$work/transcript.txt")
for text in "T: Please enter save name: $short" "T: Invalid save, cancelled" "T: Do you wish to save the game? YES"; do
  grep -qxF -- "$text" <<<"$shown" || fail "\"$text\" not shown: $shown"
done
grep -qF "Save exists" <<<"$shown" && fail "the short name was taken for a save that exists: $shown"
[ -d "$dir/save/Default10" ] && [ ! -L "$dir/save/Default10" ] || fail "save\\Default10 is gone"
[ "$(stat -c %i "$dir/save/Default10")" = "$inode" ] || fail "save\\Default10 was replaced"
# Whole: the game Q saved (its map too), with the version file.
for f in pc.dat save.dat map1.dat trigsave1.dat version.dat; do
  [ -f "$dir/save/Default10/$f" ] || fail "save\\Default10\\$f is missing: $(ls "$dir/save/Default10")"
done
extra=$(ls "$dir/save" | grep -vxE 'Default10|alpha|game\.dat|%held\.tmp')
[ -z "$extra" ] || fail "folders made beside the slot: $extra"
echo "short name $short of save\\Default10: refused, the slot whole"
