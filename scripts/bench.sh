#!/usr/bin/env bash
# Builds the benchmarks (Release, build-rel) and runs them all in one go
# (five repetitions each, interleaved with their anchors; medians),
# then prints a table of each measure beside its anchor and its goal.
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
run() {  # run LABEL BINARY [ARGS...]: appends "label,csv row" lines
  local label=$1 binary=$2
  shift 2
  [ -x "$bin/$binary" ] || { echo "(no $binary: skipped)" >&2; return 0; }
  "$bin/$binary" --benchmark_format=csv --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true "$@" \
    2>/dev/null | grep '_median"' | sed "s/^/$label,/" >>"$out/rows.csv"
}
run head bench_display
run head bench_world_turn
# Its counters differ between the load and the anchor, which the CSV output
# takes only when the runs are not interleaved.
run head bench_map_load --benchmark_enable_random_interleaving=false
run head bench_script
run head bench_demo_turns --benchmark_min_time=1
if command -v Xvfb >/dev/null 2>&1; then
  # A screen as large as the frame, so the whole frame reaches it; it must
  # not reset when one benchmark closes its window, or the next finds none.
  Xvfb :97 -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  DISPLAY=:97 SDL_VIDEODRIVER=x11 ORVEL_BENCH_WINDOW=1 run window bench_display || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
fi
# Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,...,
# then the user counters; times are taken in milliseconds.
awk -F, '
  function ms(t, unit) { return unit == "ns" ? t / 1e6 : unit == "us" ? t / 1e3 : unit == "s" ? t * 1e3 : t }
  {
    label = $1; name = $2; gsub(/"/, "", name); sub(/_median$/, "", name); sub(/\/manual_time$/, "", name)
    t[label "/" name] = ms($4, $6)
    # the peak counter is the last non-empty field of a map-load row
    if (name ~ /^BM_MapLoad\//) peak[name] = $NF
  }
  function row(what, value, anchor, ratio, goal) {
    printf "| %-62s | %10s | %10s | %7s | %-9s |\n", what, value, anchor, ratio, goal
  }
  function have(k) { return (k in t) }
  function versus(what, k, a, goal) {
    if (have(k) && have(a)) row(what, sprintf("%.3f", t[k]), sprintf("%.3f", t[a]), sprintf("%.2f", t[k] / t[a]), goal)
  }
  END {
    row("measure", "ms", "anchor ms", "ratio", "goal")
    print "|----------------------------------------------------------------|------------|------------|---------|-----------|"
    versus("whole frame 1920x1080 SCALE 1, LOS (headless) / memcpy", "head/BM_WholeFrameScale1", "head/BM_MemcpyFrame", "<= 1.2")
    versus("whole frame 1920x1080 SCALE 2, LOS (headless) / memcpy", "head/BM_WholeFrameScale2", "head/BM_MemcpyFrame", "<= 1.5")
    # The window run: the frames until they are in the window surface, then
    # the same frames against a copy made under the same conditions, then
    # the copy the X server makes of each frame onto the screen (not ours).
    versus("whole frame SCALE 1 into the window surface (Xvfb) / memcpy", "window/BM_WholeFrameScale1", "window/BM_MemcpyFrame", "<= 1.2")
    versus("whole frame SCALE 2 into the window surface (Xvfb) / memcpy", "window/BM_WholeFrameScale2", "window/BM_MemcpyFrame", "<= 1.5")
    versus("  the same SCALE 1 / memcpy into the window surface (Xvfb)", "window/BM_WholeFrameScale1", "window/BM_MemcpyIntoWindowSurface", "-")
    versus("  the same SCALE 2 / memcpy into the window surface (Xvfb)", "window/BM_WholeFrameScale2", "window/BM_MemcpyIntoWindowSurface", "-")
    versus("X server update of a SCALE 1 frame, SDL_UpdateWindowSurface", "window/BM_ScreenUpdateScale1", "window/BM_MemcpyFrame", "not ours")
    versus("X server update of a SCALE 2 frame, SDL_UpdateWindowSurface", "window/BM_ScreenUpdateScale2", "window/BM_MemcpyFrame", "not ours")
    if (have("head/BM_WorldTurn/1000")) {
      row("world turn, 1,000 creatures / one redraw", sprintf("%.3f", t["head/BM_WorldTurn/1000"]), sprintf("%.3f", t["head/BM_OneRedraw"]),
          sprintf("%.2f", t["head/BM_WorldTurn/1000"] / t["head/BM_OneRedraw"]), "<= 0.2")
      row("world turn exponent, 250 to 4,000 creatures", sprintf("%.3f", t["head/BM_WorldTurn/4000"]), sprintf("%.3f", t["head/BM_WorldTurn/250"]),
          sprintf("%.2f", log(t["head/BM_WorldTurn/4000"] / t["head/BM_WorldTurn/250"]) / log(16)), "<= 1.1")
    }
    if (have("head/BM_MapLoad/40000")) {
      row("map load 512x512, 10,000 objects / fread", sprintf("%.3f", t["head/BM_MapLoad/10000"]), sprintf("%.3f", t["head/BM_FreadMapFiles/10000"]),
          sprintf("%.0f", t["head/BM_MapLoad/10000"] / t["head/BM_FreadMapFiles/10000"]), "-")
      row("map load exponent, 5,000 to 40,000 objects", sprintf("%.3f", t["head/BM_MapLoad/40000"]), sprintf("%.3f", t["head/BM_MapLoad/5000"]),
          sprintf("%.2f", log(t["head/BM_MapLoad/40000"] / t["head/BM_MapLoad/5000"]) / log(8)), "<= 1.1")
      row("map load peak heap / data size, 40,000 objects", "-", "-", sprintf("%.2f", peak["BM_MapLoad/40000"]), "<= 4")
    }
    if (have("head/BM_ScriptCountingLoop"))
      row("script loop, 30,000 lines / Lua 5.4", sprintf("%.3f", t["head/BM_ScriptCountingLoop"]), sprintf("%.3f", t["head/BM_LuaCountingLoop"]),
          sprintf("%.2f", t["head/BM_ScriptCountingLoop"] / t["head/BM_LuaCountingLoop"]), "<= 1.0")
    if (have("head/BM_DemoStartAnd100Turns")) {
      turn = (t["head/BM_DemoStartAnd100Turns"] - t["head/BM_DemoStart"]) / 100
      row("demo, headless: one turn (turns per second)", sprintf("%.3f", turn), sprintf("%.0f/s", 1000 / turn), "-", "4x faster")
    }
  }' "$out/rows.csv"
