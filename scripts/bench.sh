#!/usr/bin/env bash
# Builds the benchmarks (Release, build-rel) and runs every one of bench/ in
# one go (five repetitions each, interleaved with their anchors; medians),
# then prints a table of each measure beside its anchor and its goal.
#
# Times are the benchmark thread's CPU time (the machine may be shared: time
# another program takes from it is not the engine's), except for the frames
# timed by hand (manual time), whose own clock leaves the screen update out.
#
# Every benchmark checks its work in each timed batch and stops with an
# error when it finds the work was not done. A measure whose benchmark or
# anchor failed in any repetition, gave no result, or whose binary is
# missing or did not end normally is printed as FAILED with the reason,
# never as a number. Xvfb is optional: without it the window rows say that
# they were not run.
#
# ORVEL_JOBS sets the build's parallel jobs (default 8). With Xvfb installed
# the whole frame is measured a second time in a real window: there the
# frame's time runs until the picture is in the window surface, and the X
# server's copy of it onto the screen (SDL_UpdateWindowSurface) is a row of
# its own, as is a memcpy into the window surface between those copies.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ORVEL_JOBS:-8}
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DORVEL_TESTS=OFF >/dev/null
cmake --build build-rel -j"$jobs" >/dev/null
bin=build-rel/bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
: >"$out/rows.csv"
: >"$out/status.csv"
run() {  # run LABEL BINARY [ARGS...]: appends "label,binary,csv row" lines
  local label=$1 binary=$2 status=0
  shift 2
  if [ ! -x "$bin/$binary" ]; then
    echo "$label,$binary,no $bin/$binary" >>"$out/status.csv"
    return 0
  fi
  "$bin/$binary" --benchmark_format=csv --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    "$@" >"$out/csv" 2>"$out/err" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$label,$binary,$binary ended with status $status: $(tail -n 1 "$out/err" | tr ',' ';')" >>"$out/status.csv"
  fi
  grep '^"' "$out/csv" | sed "s/^/$label,$binary,/" >>"$out/rows.csv" || true
}
run head bench_display
run head bench_fp_display
run head bench_world_turn
# The measure's counter is not the anchor's, which the CSV output takes only
# when the runs are not interleaved.
run head bench_map_load --benchmark_enable_random_interleaving=false
run head bench_script
run head bench_demo_turns --benchmark_min_time=1
run head bench_slot_save
run head bench_platform
window=0
if command -v Xvfb >/dev/null 2>&1; then
  window=1
  # A screen as large as the frame, so the whole frame reaches it; it must
  # not reset when one benchmark closes its window, or the next finds none.
  Xvfb :97 -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  DISPLAY=:97 SDL_VIDEODRIVER=x11 ORVEL_BENCH_WINDOW=1 run window bench_display
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
fi
# Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,
# bytes_per_second,items_per_second,label,error_occurred,error_message, then
# the user counters; after the label and the binary put before each row.
awk -F, -v window="$window" '
  function ms(t, unit) { return unit == "ns" ? t / 1e6 : unit == "us" ? t / 1e3 : unit == "s" ? t * 1e3 : t }
  FILENAME ~ /status/ { broken[$1 "/" $2] = $3; next }
  {
    label = $1; binary = $2; name = $3; gsub(/"/, "", name)
    manual = name ~ /\/manual_time/
    median = sub(/_median$/, "", name)
    sub(/\/manual_time$/, "", name)
    k = label "/" binary ":" name
    if ($11 == "true") {
      message = $12; gsub(/"/, "", message)
      if (!(k in failed)) failed[k] = message
    } else if (median) {
      t[k] = ms(manual ? $5 : $6, $7)
      # the peak counter is the last non-empty field of a map-load row
      if (name ~ /^BM_MapLoad\//) peak[name] = $NF
      # the first counter of the first-person rows: the cells a redraw writes
      if (name == "BM_FirstPersonRedraw") fpCells = $13
    }
  }
  function row(what, value, anchor, ratio, goal) {
    printf "| %-62s | %10s | %10s | %7s | %-9s |\n", what, value, anchor, ratio, goal
  }
  function fail(what, reason) { printf "| %-62s | FAILED: %s\n", what, reason }
  # Why the measure k (label/binary:name) has no number, or "" when it has
  # one. A binary that is missing or did not end normally fails all its
  # measures, those it printed too.
  function why(k,   at) {
    at = index(k, ":")
    if (substr(k, 1, at - 1) in broken) return broken[substr(k, 1, at - 1)]
    if (k in failed) return substr(k, at + 1) ": " failed[k]
    if (k in t) return ""
    return "no result for " substr(k, at + 1)
  }
  # The first reason of the two measures ("" for none).
  function whyEither(k1, k2,   r) { return (r = why(k1)) != "" ? r : why(k2) }
  # Milliseconds, with the digits a short measure needs.
  function ms3(x) { return sprintf(x < 0.01 ? "%.6f" : "%.3f", x) }
  function versus(what, k, a, goal,   r) {
    if ((r = whyEither(k, a)) != "") fail(what, r)
    else row(what, ms3(t[k]), ms3(t[a]), sprintf("%.2f", t[k] / t[a]), goal)
  }
  function exponent(what, big, small, factor, goal,   r) {
    if ((r = whyEither(big, small)) != "") fail(what, r)
    else row(what, sprintf("%.3f", t[big]), sprintf("%.3f", t[small]), sprintf("%.2f", log(t[big] / t[small]) / log(factor)), goal)
  }
  END {
    row("measure", "ms", "anchor ms", "ratio", "goal")
    print "|----------------------------------------------------------------|------------|------------|---------|-----------|"
    versus("whole frame 1920x1080 SCALE 1, LOS (headless) / memcpy", "head/bench_display:BM_WholeFrameScale1", "head/bench_display:BM_MemcpyFrame", "<= 1.2")
    versus("whole frame 1920x1080 SCALE 2, LOS (headless) / memcpy", "head/bench_display:BM_WholeFrameScale2", "head/bench_display:BM_MemcpyFrame", "<= 1.5")
    if (window) {
      # The window run: the frames until they are in the window surface,
      # then the same frames against a copy made under the same conditions,
      # then the copy the X server makes of each frame onto the screen (not
      # ours).
      versus("whole frame SCALE 1 into the window surface (Xvfb) / memcpy", "window/bench_display:BM_WholeFrameScale1", "window/bench_display:BM_MemcpyFrame", "<= 1.2")
      versus("whole frame SCALE 2 into the window surface (Xvfb) / memcpy", "window/bench_display:BM_WholeFrameScale2", "window/bench_display:BM_MemcpyFrame", "<= 1.5")
      versus("  the same SCALE 1 / memcpy into the window surface (Xvfb)", "window/bench_display:BM_WholeFrameScale1", "window/bench_display:BM_MemcpyIntoWindowSurface", "-")
      versus("  the same SCALE 2 / memcpy into the window surface (Xvfb)", "window/bench_display:BM_WholeFrameScale2", "window/bench_display:BM_MemcpyIntoWindowSurface", "-")
      versus("X server update of a SCALE 1 frame, SDL_UpdateWindowSurface", "window/bench_display:BM_ScreenUpdateScale1", "window/bench_display:BM_MemcpyFrame", "not ours")
      versus("X server update of a SCALE 2 frame, SDL_UpdateWindowSurface", "window/bench_display:BM_ScreenUpdateScale2", "window/bench_display:BM_MemcpyFrame", "not ours")
    } else {
      printf "| %-62s | not run: Xvfb is not installed\n", "whole frame in a real window (Xvfb)"
    }
    versus("first-person redraw 1920x1080 (headless) / memcpy", "head/bench_fp_display:BM_FirstPersonRedraw", "head/bench_fp_display:BM_MemcpyFrame", "<= 10")
    versus("  the same / a fill of the cells it writes", "head/bench_fp_display:BM_FirstPersonRedraw", "head/bench_fp_display:BM_FillRedrawCells", "<= 2")
    if ((r = why("head/bench_fp_display:BM_FirstPersonRedraw")) != "") fail("  cells a redraw writes (its overdraw of the frame)", r)
    else row("  cells a redraw writes (its overdraw of the frame)", sprintf("%.0f", fpCells), "-", sprintf("%.2f", fpCells / (1920 * 1080)), "-")
    versus("  dot pattern box 65535x65535 at scale 0 / memcpy", "head/bench_fp_display:BM_DotPatternScale0", "head/bench_fp_display:BM_MemcpyFrame", "<= 1")
    versus("  PIXELS, 2,000 blocks at scale 10^6 over 1920x1080 / memcpy", "head/bench_fp_display:BM_PixelsHugeScale", "head/bench_fp_display:BM_MemcpyFrame", "<= 10")
    versus("world turn, 1,000 creatures / one redraw", "head/bench_world_turn:BM_WorldTurn/1000", "head/bench_world_turn:BM_OneRedraw", "<= 0.2")
    exponent("world turn exponent, 250 to 4,000 creatures", "head/bench_world_turn:BM_WorldTurn/4000", "head/bench_world_turn:BM_WorldTurn/250", 16, "<= 1.1")
    exponent("  the same at equal density (maps of 128 to 512 cells a side)", "head/bench_world_turn:BM_WorldTurnEqualDensity/4000",
             "head/bench_world_turn:BM_WorldTurnEqualDensity/250", 16, "-")
    versus("map load 512x512, 10,000 objects / fread", "head/bench_map_load:BM_MapLoad/10000", "head/bench_map_load:BM_FreadMapFiles/10000", "-")
    exponent("map load exponent, 5,000 to 40,000 objects", "head/bench_map_load:BM_MapLoad/40000", "head/bench_map_load:BM_MapLoad/5000", 8, "<= 1.1")
    if ((r = why("head/bench_map_load:BM_MapLoad/40000")) != "") fail("map load peak heap / data size, 40,000 objects", r)
    else row("map load peak heap / data size, 40,000 objects", "-", "-", sprintf("%.2f", peak["BM_MapLoad/40000"]), "<= 4")
    versus("script loop, 30,000 lines / Lua 5.4", "head/bench_script:BM_ScriptCountingLoop", "head/bench_script:BM_LuaCountingLoop", "<= 1.0")
    if ((r = whyEither("head/bench_demo_turns:BM_DemoStartAnd100Turns", "head/bench_demo_turns:BM_DemoStart")) != "") {
      fail("demo, headless: one turn (turns per second)", r)
    } else {
      turn = (t["head/bench_demo_turns:BM_DemoStartAnd100Turns"] - t["head/bench_demo_turns:BM_DemoStart"]) / 100
      row("demo, headless: one turn (turns per second)", sprintf("%.3f", turn), turn > 0 ? sprintf("%.0f/s", 1000 / turn) : "-", "-", "4x faster")
    }
    versus("map change with a save, slot of 50 maps / copy of the slot", "head/bench_slot_save:BM_MapChangeSave", "head/bench_slot_save:BM_CopySlot", "-")
    versus("path mapping of a file open, name in its own case / fopen", "head/bench_platform:BM_MapPathExisting", "head/bench_platform:BM_OpenFile", "-")
    versus("path mapping of a file open, name in another case / fopen", "head/bench_platform:BM_MapPathOtherCase", "head/bench_platform:BM_OpenFile", "-")
  }' "$out/status.csv" "$out/rows.csv"
