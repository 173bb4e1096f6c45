#!/usr/bin/env bash
# The Windows build under Wine, on save folders holding links to a folder
# beside the working copy (both in the build folder): nothing is reached
# through them, what they lead to stays byte for byte, and the slot stays as
# it was. Wine shows a link to a folder as a reparse point, which the
# Windows file service refuses; it shows a link to a file as a plain file
# and cannot remove a link, so those cases run on Linux only
# (linked_saves_tests).
# Arguments: the source root, the Windows build folder, the work folder.
# Exit 77 (skipped) without Wine or without the Windows build.
set -u
root=$1 win=$2 work=$3
. "$(dirname "$0")/wine_start.sh"

# The state of a folder, one line an entry: a link as where it leads.
state() {
  (cd "$1" 2>/dev/null && find . -mindepth 1 | sort | while read -r f; do
    if [ -L "$f" ]; then echo "$f -> $(readlink "$f")"; elif [ -f "$f" ]; then echo "$f $(sha256sum <"$f")"; else echo "$f/"; fi
  done)
}

# run NAME KEYS TEXT SETUP: a copy of saves_convert with an outside folder
# beside it, SETUP run in its save folder, then the engine on KEYS; TEXT
# must be shown, the outside folder and the slot be as they were.
run() {
  local name=$1 keys=$2 text=$3 setup=$4 dir=$work/$1
  mkdir -p "$dir/outside/slotlike"
  cp -r "$root/tests/data/saves_convert" "$dir/run"
  rm -rf "$dir/run/save/Default1-conv"
  printf 'QUILLBARROW977 DATA V1\n\n!CHARACTER\nNAME: Mallory\n' >"$dir/outside/slotlike/pc.dat"
  printf 'QUILLBARROW977 DATA V1\n\nMAIN: 3\n' >"$dir/outside/slotlike/version.dat"
  (cd "$dir/run/save" && eval "$setup") || fail "$name: the set-up failed"
  local outside slot
  outside=$(state "$dir/outside")
  slot=$(state "$dir/run/save/Default1")
  printf '%b' "$keys" >"$dir/keys"
  (unset DISPLAY; wine "$win/orvel.exe" --headless --dir "$(winpath "$dir/run")" --keys "$(winpath "$dir/keys")" \
    --transcript "$(winpath "$dir/transcript.txt")" >"$dir/stdout.txt" 2>"$dir/stderr.txt") ||
    fail "$name: the run under Wine failed: $(tail -5 "$dir/stderr.txt")"
  grep -qF -- "$text" "$dir/transcript.txt" || fail "$name: \"$text\" not shown: $(grep -v '^F:  ' "$dir/transcript.txt")"
  [ "$(state "$dir/outside")" = "$outside" ] || fail "$name: the folder behind the link changed"
  [ "$(state "$dir/run/save/Default1")" = "$slot" ] || fail "$name: the slot changed"
  echo "$name: passed"
}

slot='mkdir Default1 && cp alpha/* Default1/'
run load_through_a_linked_slot '3\nEnter\n' "Current save does not exist" 'ln -s ../../outside/slotlike Default1'
# A library the data set names in the save folder is loaded through the walk.
run load_a_plugin_through_a_linked_folder '3\nEnter\n' 'ERROR (PlugInLoad): Failed to load plugin save\linked\plugin.dll' \
  "$slot && cp \"$win/orvel.dll\" ../../outside/plugin.dll && ln -s ../../outside linked &&
   printf 'PLUGIN: save\\\\linked\\\\plugin.dll\\n' >>../DATA1/scenario1.dat"
# The same library in a real folder there loads (and is no plugin).
run load_a_plugin_of_a_real_folder '3\nEnter\n' 'ERROR (PlugInLoad): APIPlugInMain undefined' \
  "$slot && mkdir real && cp \"$win/orvel.dll\" real/plugin.dll &&
   printf 'PLUGIN: save\\\\real\\\\plugin.dll\\n' >>../DATA1/scenario1.dat"
run load_a_linked_named_save '4\nEsc\ntext:beta\nEnter\nEnter\n' "Invalid save, cancelled" \
  "$slot && ln -s ../../outside/slotlike beta"
run load_a_named_save_holding_a_linked_folder '4\nEsc\ntext:alpha\nEnter\nN\nEnter\n' \
  'ERROR (LoadNamedGame): Could not copy directory save\alpha to save\Default1' \
  "$slot && ln -s ../../../outside/slotlike alpha/sub"
run journal_changing_a_linked_slot '' 'WARNING: The list of changes of save\Default1 is damaged' \
  'ln -s ../../outside/slotlike Default1 && mkdir Default1.journal.tmp && cp alpha/pc.dat Default1.journal.tmp/ &&
   printf "ORVEL FOLDER JOURNAL V1\nW pc.dat\nEND\n" >Default1.journal.tmp/%commit'
