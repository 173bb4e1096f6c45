#!/usr/bin/env bash
# Fuzzes every reader of outside input and the platform's drawing primitives
# for a bounded time and prints runs, speed, coverage and crashes per target;
# or plays generated scenarios.
#
#   scripts/fuzz.sh [seconds] [target ...]     (default: 60 seconds, all readers)
#   scripts/fuzz.sh [seconds] scenario         the scenario fuzzer for that long
#   scripts/fuzz.sh replay SEED [option ...]   replays one scenario seed
#
# With ORVEL_FUZZ_RUNS=N each target instead runs N inputs from seed 1 (the
# seconds become a cap), so a run repeats exactly: CI uses that.
#
# Reader targets run side by side, as many at once as there are cores. Seeds
# come from the demo and the test data sets, dictionaries from the keywords
# that each reader's source compares against. Corpora grow in
# build-fuzz/corpus/; a crash leaves build-fuzz/crash-<target>-* and makes
# the script fail.
#
# The scenario fuzzer (fuzz/scenario_fuzz.cpp) is no reader target and runs
# only when named: it writes a script into every script slot of its data set
# (fuzz/scenario/DATA1) and a key sequence that plays it, runs the headless
# host of a sanitizer build (build-fuzz-scenario) on ORVEL_JOBS processes,
# and fails on a sanitizer report, a crash or a run that never ends. Seeds
# count up from ORVEL_SCENARIO_FIRST (default: the time now; 1 with
# ORVEL_FUZZ_RUNS). Each failure prints its seed and report and is kept in
# build-fuzz-scenario/findings/seed-SEED; "scripts/fuzz.sh replay SEED"
# plays it again exactly, leaving scenario, keys, transcript and report in
# build-fuzz-scenario/findings/replay-SEED with the host's command line.
# Options after the seed go to scenario_fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ORVEL_JOBS:-$(nproc)}
out=build-fuzz
scenarioOut=build-fuzz-scenario
# Undefined behaviour stops a reader run (the build makes it fatal too) with
# the place it happened.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

build_scenario() {
  if [ "${ORVEL_FUZZ_REBUILD:-1}" = 1 ] || [ ! -x "$scenarioOut/fuzz/scenario_fuzz" ]; then
    cmake -S . -B "$scenarioOut" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_SANITIZE=ON -DORVEL_BENCH=OFF >/dev/null
    cmake --build "$scenarioOut" -j"$jobs" --target scenario_fuzz orvel_host >/dev/null
  fi
}

run_scenario() {
  local seconds=$1
  build_scenario
  local range=()
  if [ -n "${ORVEL_FUZZ_RUNS:-}" ]; then
    range=(--seeds "1-$ORVEL_FUZZ_RUNS")
  else
    range=(--seconds "$seconds" --first "${ORVEL_SCENARIO_FIRST:-$(date +%s)}")
  fi
  "$scenarioOut/fuzz/scenario_fuzz" --host "$scenarioOut/orvel" --jobs "$jobs" \
    --findings "$scenarioOut/findings" "${range[@]}"
}

if [ "${1:-}" = replay ]; then
  [ $# -ge 2 ] || { echo "usage: scripts/fuzz.sh replay SEED [option ...]"; exit 2; }
  build_scenario
  exec "$scenarioOut/fuzz/scenario_fuzz" --host "$scenarioOut/orvel" --findings "$scenarioOut/findings" \
    --replay "$2" "${@:3}"
fi

seconds=${1:-60}
shift || true
scenario=0

# target | seed files (globs under data/ and tests/) | reader sources for the dictionary
# (reader_fuzz runs them all but the first two and the last, which have binaries of
# their own; draw feeds the platform's drawing primitives, not a reader, and
# drawwindow the same through the window backend, offscreen)
targets=(
  "datareader|../fuzz/corpus/data_reader/*|framework/data_file_reader.cpp framework/field_readers.cpp"
  "script|../fuzz/corpus/script_loader/* */script*.dat|script/script_loader.cpp script/script_commands.cpp"
  "maincfg|*/main.cfg|shell/main_config.cpp shell/game_ui_layout.cpp"
  "scenario|*/scenario1.dat|world/scenario_config.cpp"
  "version|*/version.dat|world/game_definitions.cpp"
  "objdefs|*/objdefs.dat|world/objdefs_loader.cpp world/keyword_tables.cpp"
  "terrain|*/Terrain.dat|world/objdefs_loader.cpp"
  "terraininfo|*/TerrainInfo.dat|rules/terrain_group_table.cpp"
  "effects|*/effects.dat|rules/effects_table.cpp world/keyword_tables.cpp"
  "classes|*/classes.dat|rules/classes.cpp"
  "sset|*/SSET.dat|framework/sound_set.cpp"
  "wav|*/*.wav|framework/wave_sound.cpp"
  "tileset|*/TILESET.dat */VMTILESET.dat|graphics/tile_set_loader.cpp"
  "mapset|*/MAPSET.dat|graphics/map_set_loader.cpp"
  "cellarray|*/*.til|graphics/b_array.cpp"
  "mapcells|*/*.map|graphics/tile_map.cpp"
  "objlist|*/map[0-9]*.dat|world/object_list_file.cpp world/map_game_data.cpp world/inventory_text.cpp world/keyword_tables.cpp"
  "pc|*/pc.dat */*_pc.dat|world/pc_file.cpp world/inventory_text.cpp world/point_counter_mod_list.cpp world/pc_res_list.cpp"
  "savedat|*/*save.dat|world/game_save_dat.cpp"
  "saveversion|*/*version.dat|world/save_paths.cpp"
  "gamedat|*/*game.dat|shell/game_state.cpp"
  "keymap|*/keymap.dat|ui/key_map.cpp"
  "resistance|*/resistance.dat|rules/resistances.cpp"
  "vectorsets|*/VFSET.dat|graphics/v_frame_loader.cpp graphics/v_tile_loader.cpp"
  "triglist|../fuzz/corpus/triglist/* */triglist*.dat|script/trigger_list.cpp script/trigger.cpp"
  "trigsave|*/trigsave*.dat|script/trigger_list.cpp"
  "stores|*/stores.dat|rules/stores.cpp"
  "treasure|*/treasure.dat|rules/treasure_table.cpp"
  "treasureex|*/treasureex.dat|world/treasure_ex_table.cpp"
  "vconfig|*/VConfig.dat|graphics/mv_display_config.cpp graphics/mv_display.cpp"
  "bitmap|*/*.bmp|platform/sdl/sdl_bitmap.cpp"
  "vfdisplay|*/VFDisplay.cfg */*/VFDisplay.cfg|ui/vframe_display_tool.cpp"
  "strip|*/objdefs.dat */*/objdefs.dat|ui/strip_tool.cpp"
  "convcount|*/*.txt|ui/conv_count_tool.cpp"
  "cspells|*/cspells.dat|rules/complex_spell_list.cpp"
  "enctab|*/enctab*.dat|rules/random_enc_table.cpp"
  "zoomdefs|*/zoommapdef*.dat|rules/zoom_map_defs.cpp"
  "egroup|*/egroup*.dat|rules/enemy_groups.cpp"
  "egsave|../fuzz/corpus/egsave/* */egsave*.dat|rules/enemy_groups.cpp"
  "space|*/space.dat|rules/space_table.cpp"
  "draw|../fuzz/corpus/draw/*|"
  "drawwindow|../fuzz/corpus/draw/*|"
)

if [ $# -gt 0 ]; then
  chosen=()
  for name in "$@"; do
    if [ "$name" = scenario ]; then scenario=1; else chosen+=("$name"); fi
  done
  if [ ${#chosen[@]} -eq 0 ]; then
    run_scenario "$seconds"
    exit $?
  fi
else
  chosen=()
  for t in "${targets[@]}"; do chosen+=("${t%%|*}"); done
fi

if [ "${ORVEL_FUZZ_REBUILD:-1}" = 1 ] || [ ! -x "$out/fuzz/reader_fuzz" ]; then
  cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DORVEL_FUZZ=ON -DORVEL_TESTS=OFF -DORVEL_BENCH=OFF >/dev/null
  cmake --build "$out" -j"$jobs" --target reader_fuzz data_reader_fuzz script_loader_fuzz draw_fuzz >/dev/null
fi

binary_of() {
  case $1 in
    datareader) echo data_reader_fuzz ;;
    script) echo script_loader_fuzz ;;
    draw | drawwindow) echo draw_fuzz ;;
    *) echo reader_fuzz ;;
  esac
}

# Keywords a reader compares against: the quoted upper-case words of its source.
make_dict() {
  local sources=$1 dict=$2
  : >"$dict"
  [ -n "$sources" ] || return 0
  # shellcheck disable=SC2086
  grep -ohE '"[A-Z][A-Z0-9_+-]*:?"' $sources 2>/dev/null | sort -u >"$dict" || true
}

run_target() {
  local name=$1 globs=$2 sources=$3
  local corpus=$out/corpus/$name seeds=$out/seeds/$name dict=$out/dict/$name.dict
  mkdir -p "$corpus" "$seeds" "$out/dict"
  local glob file
  for glob in $globs; do
    # shellcheck disable=SC2086
    for file in data/$glob tests/data/$glob tests/e2e/cases/${glob#*/}; do
      [ -f "$file" ] && cp "$file" "$seeds/$(echo "$file" | tr '/' '_')"
    done
  done
  make_dict "$sources" "$dict"
  local dictArg=() limitArg=()
  [ -s "$dict" ] && dictArg=(-dict="$dict")
  [ -n "${ORVEL_FUZZ_RUNS:-}" ] && limitArg=(-runs="$ORVEL_FUZZ_RUNS" -seed=1)
  # The window system's libraries keep what they allocated at start-up until
  # the process ends (the same 257 blocks with no input run), which the leak
  # checks count; the headless draw run checks our code for leaks on the same
  # calls.
  local asan=${ASAN_OPTIONS:-}
  [ "$name" = drawwindow ] && limitArg+=(-detect_leaks=0) && asan=${asan:+$asan:}detect_leaks=0
  ASAN_OPTIONS=$asan ORVEL_FUZZ_READER=$name "$out/fuzz/$(binary_of "$name")" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 "${dictArg[@]}" "${limitArg[@]}" -artifact_prefix="$PWD/$out/crash-$name-" "$corpus" "$seeds" \
    >"$out/fuzz-$name.log" 2>&1
}

rm -f "$out"/crash-*
names=()
running=0
for name in "${chosen[@]}"; do
  entry=""
  for t in "${targets[@]}"; do [ "${t%%|*}" = "$name" ] && entry=$t; done
  [ -n "$entry" ] || { echo "fuzz.sh: unknown target $name"; exit 2; }
  IFS='|' read -r _ globs sources <<<"$entry"
  run_target "$name" "$globs" "$sources" &
  names+=("$name")
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true
# Judged by what each run left, not by exit codes (wait -n has reaped some).
failed=0

printf '%-12s %10s %8s %8s %8s\n' target runs exec/s cov crashes
for name in "${names[@]}"; do
  log=$out/fuzz-$name.log
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
  speed=$(grep -oE 'stat::average_exec_per_sec: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || echo 0)
  crashes=$(find "$out" -maxdepth 1 -name "crash-$name-*" | wc -l)
  printf '%-12s %10s %8s %8s %8s\n' "$name" "${runs:-0}" "${speed:-0}" "${cov:-0}" "$crashes"
  if [ "${runs:-0}" = 0 ]; then
    failed=1
    echo "  $name did not run:"; tail -5 "$log"
  fi
  if [ "$crashes" -gt 0 ]; then
    failed=1
    grep -m1 -A12 -E 'ERROR: |runtime error|deadly signal' "$log" || true
  fi
done
if [ "$scenario" = 1 ] && ! run_scenario "$seconds"; then failed=1; fi
exit $failed
