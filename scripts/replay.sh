#!/usr/bin/env bash
# The differential replay: builds two versions of the engine, plays the same
# seeded key scripts on both, headless, and prints every transcript, dump,
# snapshot and save that differs.
#
#   scripts/replay.sh [options] [OLD [NEW]]
#
# OLD is a commit (default main). NEW is a commit or "." (the default): the
# checkout as it stands, uncommitted changes and new files included (a clean
# checkout counts as its HEAD). Each commit is built from a clean export in
# WORK/builds/<commit> (RelWithDebInfo, no tests or benchmarks, only the
# host), reused when built before (the eight used last are kept); the
# working tree is built in WORK/builds/worktree, incrementally. ccache is
# used when it is on PATH.
#
# What is played (the inputs come from the checkout this script is in, the
# same for both engines):
#   walk-*   the demo (data/) walked by the fixed key scripts of its
#            end-to-end tests, a second run loading what the first saved
#   demo-N   the demo, seeded random commands
#   plain-N  tests/data/save_load_diff (ordinary values everywhere), seeded
#            random commands
#   fuzz-N   the scenario fuzzer's generated data set and keys of seed N
# A random run starts a new game, plays, snaps, saves under a name (F3),
# plays on, loads that save again (F4), snaps, plays, dumps, snaps and saves
# again; a second engine run then loads the last save from the main menu,
# plays a little and saves once more. Every file a run leaves (transcripts,
# sound logs, dumps, snapshots, the save folder, exit codes, standard error)
# is compared between the engines.
#
# Options:
#   --old-bin PATH, --new-bin PATH  play these built hosts (build/orvel)
#                      instead of building OLD or NEW
#   --gen PATH         the scenario writer (scenario_write); default: built
#                      from the checkout
#   --work DIR         where everything goes (default: build/replay)
#   --jobs N           parallel runs and build jobs (default 6)
#   --seed S           first seed (default 1)
#   --demo N, --plain N, --fuzz N   runs of each kind (default 20, 20, 100)
#   --walks N          fixed walks played, at most (default: all)
#   --keys N           commands in a random run (default 150)
#   --lines N          differing lines printed per file (default 12)
#   --wall SECONDS     wall-clock limit of one engine run (default 120)
#   --keep             keep the runs that match too (default: only those
#                      that differ stay, in WORK/runs)
#
# Exit: 0 when nothing differs, 1 when something does, 2 on a build or usage
# fault.
set -uo pipefail
# The whole script is one block, read before it runs: editing the file
# while a replay runs does not change the running one.
{

root=$(cd "$(dirname "$0")/.." && pwd)
old=main new=. oldBin='' newBin='' gen='' work=$root/build/replay
jobs=6 seed=1 demoRuns=20 plainRuns=20 fuzzRuns=100 walks=-1 keysPerRun=150 diffLines=12 wall=120 keep=0

usage() {
  sed -n '/^#   scripts\/replay.sh/,/^# fault/p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
fail() {
  echo "replay: $*" >&2
  exit 2
}
isCount() { [[ $1 =~ ^[0-9]+$ ]] && ((${#1} < 7)); }

positional=()
while (($#)); do
  case $1 in
    -h | --help) usage ;;
    --keep) keep=1; shift; continue ;;
    --old-bin | --new-bin | --gen | --work | --jobs | --seed | --demo | --plain | --fuzz | --walks | --keys | --lines | --wall)
      (($# >= 2)) || fail "$1 wants a value"
      case $1 in
        --old-bin) oldBin=$2 ;;
        --new-bin) newBin=$2 ;;
        --gen) gen=$2 ;;
        --work) work=$2 ;;
        *)
          isCount "$2" || fail "$1 wants a count below a million, not '$2'"
          case $1 in
            --jobs) jobs=$2 ;;
            --seed) seed=$2 ;;
            --demo) demoRuns=$2 ;;
            --plain) plainRuns=$2 ;;
            --fuzz) fuzzRuns=$2 ;;
            --walks) walks=$2 ;;
            --keys) keysPerRun=$2 ;;
            --lines) diffLines=$2 ;;
            --wall) wall=$2 ;;
          esac
          ;;
      esac
      shift 2
      ;;
    -*) echo "replay: unknown option $1" >&2; usage ;;
    *) positional+=("$1"); shift ;;
  esac
done
((${#positional[@]} <= 2)) || usage
((${#positional[@]} >= 1)) && old=${positional[0]}
((${#positional[@]} >= 2)) && new=${positional[1]}
((jobs >= 1)) || jobs=1
((wall >= 1)) || wall=1
mkdir -p "$work" || fail "cannot make $work"
work=$(cd "$work" && pwd)

# --- builds ----------------------------------------------------------------

if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Every export sits in a folder of its own: let the cache match the same
  # sources across them (paths relative to a base, the build folder not
  # hashed: these engines are for playing, not debugging).
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$work/builds}
  export CCACHE_NOHASHDIR=1
else
  launcher=()
fi

# The build folder of REF ("." or a commit) with TARGETS built in it; its
# path in builtDir. Says what it does on standard error.
build() {
  local ref=$1 name dir; shift
  if [ "$ref" = . ]; then
    name=worktree
  else
    name=$(git -C "$root" rev-parse --verify --quiet "$ref^{commit}") || fail "no such commit: $ref"
  fi
  dir=$work/builds/$name
  mkdir -p "$dir" || fail "cannot make $dir"
  touch "$dir/used"
  local target missing=()
  for target in "$@"; do
    # The working tree's targets are brought up to date once a replay.
    if [ "$name" = worktree ]; then [[ " $worktreeBuilt " == *" $target "* ]] && continue
    else [ -f "$dir/built-$target" ] && continue
    fi
    missing+=("$target")
  done
  builtDir=$dir/build
  ((${#missing[@]})) || return 0
  (
    # One replay at a time builds a folder.
    flock 9
    set -e
    if [ "$name" = worktree ]; then
      echo "replay: building the working tree (${missing[*]})" >&2
      # A fresh copy of what git would commit; tar keeps the times, so an
      # unchanged file is not compiled again.
      rm -rf "$dir/src.new"
      mkdir -p "$dir/src.new"
      (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf -) | tar -xf - -C "$dir/src.new"
      rm -rf "$dir/src"
      mv "$dir/src.new" "$dir/src"
    elif [ ! -f "$dir/src/CMakeLists.txt" ]; then
      echo "replay: building ${name:0:12} (${missing[*]})" >&2
      rm -rf "$dir/src"
      mkdir -p "$dir/src"
      git -C "$root" archive --format=tar "$name" | tar -xf - -C "$dir/src"
    else
      echo "replay: building ${name:0:12} (${missing[*]})" >&2
    fi
    if [ ! -f "$dir/build/CMakeCache.txt" ]; then
      cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_TESTS=OFF -DORVEL_BENCH=OFF \
        "${launcher[@]}" >"$dir/configure.log" 2>&1 ||
        { echo "replay: configuring ${name:0:12} failed, see $dir/configure.log" >&2; exit 1; }
    fi
    for target in "${missing[@]}"; do
      cmake --build "$dir/build" -j"$jobs" --target "$target" >"$dir/build-$target.log" 2>&1 ||
        { echo "replay: building $target of ${name:0:12} failed, see $dir/build-$target.log" >&2; exit 1; }
      touch "$dir/built-$target"
    done
  ) 9>"$dir/lock" || exit 2
  [ "$name" = worktree ] && worktreeBuilt="$worktreeBuilt ${missing[*]}"
  return 0
}
worktreeBuilt=

# A commit's build takes a few hundred MB: those beyond the eight used last
# go (not one that another replay is building).
pruneBuilds() {
  local d n=0
  while IFS= read -r d; do
    n=$((n + 1))
    ((n > 8)) && flock -n "$d/lock" rm -rf "$d"
  done < <(ls -td "$work"/builds/*/used 2>/dev/null | sed 's|/used$||' | grep -v '/worktree$')
}

buildStart=$SECONDS
# A clean checkout is its HEAD, whose build is kept.
clean=0
[ -z "$(git -C "$root" status --porcelain --untracked-files=normal 2>/dev/null)" ] && clean=1
[ "$new" = . ] && ((clean)) && new=HEAD
# Names are resolved once: a branch that moves meanwhile changes nothing.
commitOf() {
  if [ "$1" = . ]; then echo .; else git -C "$root" rev-parse --verify --quiet "$1^{commit}" || fail "no such commit: $1"; fi
}
describe() {
  if [ "$1" = . ]; then echo "the working tree (on $(git -C "$root" rev-parse --short=12 HEAD))"; else echo "$1 (${2:0:12})"; fi
}

# The scenario writer comes with the checkout's inputs.
genFrom=
if [ -z "$gen" ]; then
  genFrom=.
  if ((clean)); then genFrom=$(commitOf HEAD) || exit 2; fi
fi
if [ -n "$oldBin" ]; then
  [ -x "$oldBin" ] || fail "not a program: $oldBin"
  oldLabel=$oldBin
else
  oldCommit=$(commitOf "$old") || exit 2
  build "$oldCommit" orvel_host
  oldBin=$builtDir/orvel
  oldLabel=$(describe "$old" "$oldCommit")
fi
if [ -n "$newBin" ]; then
  [ -x "$newBin" ] || fail "not a program: $newBin"
  newLabel=$newBin
else
  newCommit=$(commitOf "$new") || exit 2
  if [ "$genFrom" = "$newCommit" ]; then
    build "$newCommit" orvel_host scenario_write
    genFrom=
    gen=$builtDir/fuzz/scenario_write
  else
    build "$newCommit" orvel_host
  fi
  newBin=$builtDir/orvel
  newLabel=$(describe "$new" "$newCommit")
fi
if [ -n "$genFrom" ]; then
  build "$genFrom" scenario_write
  gen=$builtDir/fuzz/scenario_write
fi
[ -x "$gen" ] || fail "not a program: $gen"
buildSeconds=$((SECONDS - buildStart))
pruneBuilds
oldBin=$(cd "$(dirname "$oldBin")" && pwd)/$(basename "$oldBin")
newBin=$(cd "$(dirname "$newBin")" && pwd)/$(basename "$newBin")

# --- the cases ---------------------------------------------------------------
# Each case is a folder: the data set (DATA<n>), keys.txt (and keys2.txt for
# a second run in the same folder) and seed.txt, the engine's --seed.

cases=$work/cases
rm -rf "$cases" "$work/runs" "$work/report"
mkdir -p "$cases" "$work/runs/old" "$work/runs/new" "$work/report" || fail "cannot write in $work"

# The classic generator's steps, so a seed gives the same keys everywhere.
rng=1
next() {
  rng=$(((rng * 214013 + 2531011) & 0xffffffff))
  r=$(((rng >> 16) & 0x7fff))
}
# One command of play, with what it asks for (a direction, a number).
arrows=(Up Down Left Right)
step() {
  local a
  next; a=${arrows[r % 4]}
  next
  local p=$((r % 100))
  if ((p < 38)); then echo "$a"
  elif ((p < 43)); then echo Space
  elif ((p < 50)); then echo G
  elif ((p < 57)); then echo E
  elif ((p < 65)); then printf 'A\n%s\n' "$a"
  elif ((p < 68)); then printf 'Ctrl+L\n%s\n' "$a"
  elif ((p < 72)); then printf 'T\n%s\ntext:NAME\nEnter\nEnter\n' "$a"
  elif ((p < 75)); then echo Y
  elif ((p < 77)); then echo N
  elif ((p < 80)); then echo B
  elif ((p < 83)); then echo X
  elif ((p < 85)); then printf 'Z\nEsc\n'
  elif ((p < 87)); then printf 'Ctrl+I\nEsc\n'
  elif ((p < 89)); then printf 'V\n%s\nEsc\n' "$a"
  elif ((p < 90)); then printf 'Ctrl+Z\nEsc\n'
  elif ((p < 92)); then printf 'M\n%d\nEnter\n' $((r % 3))
  elif ((p < 94)); then printf 'C\n%s\n' "$a"
  elif ((p < 95)); then printf 'R\n1\nEnter\n'
  elif ((p < 96)); then printf 'W\n1\nEnter\n'
  elif ((p < 97)); then echo J
  elif ((p < 98)); then echo F8
  elif ((p < 99)); then printf 'Ctrl+U\nI\n1\nEnter\n'
  else echo Esc
  fi
}
steps() {
  local i
  for ((i = 0; i < $1; ++i)); do step; done
}
saveKeys() { printf 'F3\nEsc\ntext:%s\nEnter\n' "$1"; }  # Esc clears the name offered
loadKeys() { printf 'F4\nEsc\ntext:%s\nEnter\n' "$1"; }

randomCase() {
  local dir=$cases/$1 data=$2 s=$3 n=$keysPerRun
  mkdir -p "$dir"
  cp -r "$data"/DATA* "$dir"/ || fail "cannot copy $data"
  echo "$s" >"$dir/seed.txt"
  rng=$s
  {
    echo "# seed $s: a new game with the default hero"
    echo 1
    steps $((n * 2 / 5))
    echo snap:snap-1.bmp
    echo dump:dump-1.txt
    saveKeys mid
    steps $((n * 3 / 10))
    loadKeys mid
    echo snap:snap-2.bmp
    steps $((n - n * 2 / 5 - n * 3 / 10))
    echo dump:dump-3.txt
    echo snap:snap-3.bmp
    saveKeys end
  } >"$dir/keys.txt"
  {
    echo "# the last save loaded from the main menu"
    printf '4\nEnter\n'
    steps $((n / 10 + 1))
    echo dump:dump-4.txt
    echo snap:snap-4.bmp
    saveKeys again
  } >"$dir/keys2.txt"
}

# A fixed key script with a dump every few events and two snapshots, named
# after the event they come before (and prefix $2, for a second run).
decorate() {
  awk -v total="$(grep -cv '^#' "$1")" -v run="${2:-}" '
    !/^#/ { n++; if (n == int(total / 3) || n == int(2 * total / 3)) print "snap:snap-" run n ".bmp"
            if (n % 8 == 0) print "dump:dump-" run n ".txt" }
    { print }' "$1"
}

for ((i = 0; i < demoRuns; ++i)); do randomCase "demo-$((seed + i))" "$root/data" $((seed + i)); done
for ((i = 0; i < plainRuns; ++i)); do randomCase "plain-$((seed + i))" "$root/tests/data/save_load_diff" $((seed + i)); done

# The demo's end-to-end walks: "first[+second] [engine seed]".
walkList=("demo_walk+demo_walk_load 1" "demo_death+demo_death_load 8" "demo_cellar 1" "demo_boat_bow 1"
  "demo_create_character 1" "demo_options_menu 1" "demo_help_page 1")
played=0
for w in "${walkList[@]}"; do
  ((walks >= 0 && played >= walks)) && break
  files=${w% *} s=${w#* }
  first=${files%%+*} second=
  [ "$first" != "$files" ] && second=${files#*+}
  keysDir=$root/tests/e2e/cases
  [ -f "$keysDir/$first.keys" ] || continue
  dir=$cases/walk-$first
  mkdir -p "$dir"
  cp -r "$root/data"/DATA* "$dir"/ || fail "cannot copy the demo"
  echo "$s" >"$dir/seed.txt"
  decorate "$keysDir/$first.keys" >"$dir/keys.txt"
  [ -n "$second" ] && [ -f "$keysDir/$second.keys" ] && decorate "$keysDir/$second.keys" b >"$dir/keys2.txt"
  played=$((played + 1))
done

if ((fuzzRuns > 0)); then
  "$gen" --seeds "$seed-$((seed + fuzzRuns - 1))" --out "$work/fuzz-scenarios" \
    --usages "$root/docs/script-commands.txt" --data "$root/fuzz/scenario/DATA1" ||
    fail "the scenario writer failed"
  for ((i = 0; i < fuzzRuns; ++i)); do
    from=$work/fuzz-scenarios/seed-$((seed + i)) dir=$cases/fuzz-$((seed + i))
    mv "$from" "$dir" && mv "$dir/engine-seed.txt" "$dir/seed.txt" || fail "the scenario writer left no $from"
    # A snapshot halfway, and at the end a dump, a snapshot and a save.
    decorate "$dir/keys.txt" >"$dir/keys.new" && mv "$dir/keys.new" "$dir/keys.txt"
    { echo dump:dump-end.txt; echo snap:snap-end.bmp; saveKeys end; } >>"$dir/keys.txt"
  done
  rm -rf "$work/fuzz-scenarios"
fi

# --- playing -------------------------------------------------------------------

# Plays case $2 on host $3 in runs/$1/<case>; everything stays relative to
# the run folder, so the two engines' files can be compared byte for byte.
play() {
  local side=$1 name=$2 bin=$3 dir=$work/runs/$1/$2 k suffix s
  # A copy cut short (a full disk) would play another data set.
  if ! cp -r "$cases/$name" "$dir" 2>"$work/report/$name.cp" || ! s=$(cat "$dir/seed.txt"); then
    echo "$side/$name: cannot copy the case: $(head -n 1 "$work/report/$name.cp")" >>"$work/faults"
    return 1
  fi
  for k in keys keys2; do
    [ -f "$dir/$k.txt" ] || continue
    suffix=${k#keys}
    (cd "$dir" && timeout -k 5 "$wall" "$bin" --headless --keys "$k.txt" --transcript "transcript$suffix.txt" \
      --sound-log "sound$suffix.txt" --seed "$s" --time-limit 14400000 >"stdout$suffix.txt" 2>"stderr$suffix.txt")
    local code=$?
    ((code == 124 || code == 137)) && echo "$side/$name: no end within $wall s (wall clock)" >>"$work/timeouts"
    echo "$code" >"$dir/exit$suffix.txt"
  done
}

# The first of the pixels that differ (top to bottom, left to right), their
# count and box, of two BMP files of the same size.
comparePixels() {
  local a=$1 b=$2
  hdr() { od -An -t"$2" -j"$3" -N"$4" "$1" | tr -d ' '; }
  local offA offB wA wB hA hB bppA bppB
  offA=$(hdr "$a" u4 10 4) offB=$(hdr "$b" u4 10 4)
  wA=$(hdr "$a" d4 18 4) wB=$(hdr "$b" d4 18 4)
  hA=$(hdr "$a" d4 22 4) hB=$(hdr "$b" d4 22 4)
  bppA=$(hdr "$a" u2 28 2) bppB=$(hdr "$b" u2 28 2)
  if [ "$offA $wA $hA $bppA" != "$offB $wB $hB $bppB" ] || [ -z "$offA" ] || ((bppA < 8)); then
    echo "    images differ in form: ${wA}x${hA}x${bppA} / ${wB}x${hB}x${bppB}"
    return
  fi
  cmp -l "$a" "$b" 2>/dev/null | awk -v off="$offA" -v w="$wA" -v h="$hA" -v bpp="$bppA" '
    BEGIN { px = bpp / 8; stride = int((w * px + 3) / 4) * 4; rows = h < 0 ? -h : h; last = -1 }
    { o = $1 - 1
      if (o < off) { header++; next }
      rel = o - off; row = int(rel / stride); x = int((rel % stride) / px)
      if (x >= w || row >= rows) { pad++; next }
      y = h > 0 ? rows - 1 - row : row
      p = y * w + x
      if (p == last) next
      last = p; n++
      if (n == 1 || y < fy || (y == fy && x < fx)) { fx = x; fy = y }
      if (n == 1 || x < x0) x0 = x; if (n == 1 || x > x1) x1 = x
      if (n == 1 || y < y0) y0 = y; if (n == 1 || y > y1) y1 = y }
    END { if (header) printf "    the headers differ in %d bytes\n", header
          if (n) printf "    %d of %dx%d pixels differ, the first at (%d,%d), all within (%d,%d)-(%d,%d)\n", n, w, rows, fx, fy, x0, y0, x1, y1
          else if (!header) printf "    the bytes differ outside the pixels (%d)\n", pad }'
}

isText() { [ ! -s "$1" ] || grep -Iq . "$1" 2>/dev/null; }
# The offset of the first byte at which two different files differ.
firstDifference() {
  local at
  at=$(cmp "$1" "$2" 2>&1 | head -n 1)
  case $at in
    *" differ: byte "*) at=${at##* differ: byte }; echo $((${at%%,*} - 1)) ;;
    *" after byte "*) at=${at##* after byte }; echo "${at%%[!0-9]*}" ;;
    *) echo 0 ;;  # one of them is empty
  esac
}

# Compares the two runs of a case; the report goes to report/<case>, and the
# case's runs are removed when they match (unless --keep).
compare() {
  local name=$1 a=$work/runs/old/$1 b=$work/runs/new/$1 out=$work/report/$1 line f where
  : >"$out"
  # One pass names what differs; only those files are looked at closer.
  while IFS= read -r line; do
    case $line in
      "Files $a/"*" and $b/"*" differ")
        f=${line#"Files $a/"}
        f=${f%" and $b/"*}
        ;;
      "Only in "*)
        # "Only in FOLDER: ENTRY", the entry a file or a whole folder.
        local rest=${line#Only in } dir root
        dir=${rest%%: *}
        if [[ $dir == "$a" || $dir == "$a/"* ]]; then where=old root=$a; else where=new root=$b; fi
        f=${dir#"$root"}
        f=${f#/}
        f=${f:+$f/}${rest#*: }
        if [ -d "$root/$f" ]; then
          echo "  $f/: only in the $where run ($(find "$root/$f" -type f | wc -l) files)"
        else
          echo "  $f: only in the $where run"
        fi
        continue
        ;;
      *)
        echo "  $line" | sed "s|$a/|old:|g; s|$b/|new:|g"
        continue
        ;;
    esac
    case $f in
      *.bmp | *.BMP)
        echo "  $f: the pictures differ"
        comparePixels "$a/$f" "$b/$f"
        ;;
      *)
        if isText "$a/$f" && isText "$b/$f"; then
          echo "  $f:"
          diff -u --label "old/$name/$f" --label "new/$name/$f" "$a/$f" "$b/$f" | head -n $((diffLines + 2)) |
            sed 's/^/    /'
        else
          echo "  $f: the bytes differ from offset $(firstDifference "$a/$f" "$b/$f")," \
            "of $(wc -c <"$a/$f") / $(wc -c <"$b/$f") bytes"
        fi
        ;;
    esac
  done < <(LC_ALL=C diff -rq "$a" "$b" 2>&1) >>"$out"
  if [ -s "$out" ]; then
    local count
    count=$(grep -c "^  [^ ]" "$out")
    sed -i "1i == $name: $count difference$( ((count == 1)) || echo s)" "$out"
  elif ((!keep)); then
    rm -rf "$a" "$b"
  fi
}

limit() {
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n; done
}

caseNames=()
while IFS= read -r n; do caseNames+=("$n"); done < <(ls "$cases" | sort -V)
((${#caseNames[@]})) || fail "nothing to play"
rm -f "$work/timeouts" "$work/faults"
started=$SECONDS
echo "replay: ${#caseNames[@]} cases on $oldLabel and $newLabel, $jobs at a time" >&2
# A case is played on one engine, then the other, and compared at once, so
# that only the runs in play and those that differ take room on the disk.
for n in "${caseNames[@]}"; do
  limit
  { play old "$n" "$oldBin" && play new "$n" "$newBin" && compare "$n"; } &
done
wait

differing=()
for n in "${caseNames[@]}"; do
  if [ -s "$work/report/$n" ]; then
    cat "$work/report/$n"
    differing+=("$n")
  fi
done
# A run cut off by the wall clock says nothing of the engine's output.
timedOut=0
if [ -f "$work/timeouts" ]; then
  sort "$work/timeouts" | sed 's/^/replay: /'
  timedOut=$(wc -l <"$work/timeouts")
fi
if [ -f "$work/faults" ]; then
  sort "$work/faults" | sed 's/^/replay: /' >&2
  fail "$(wc -l <"$work/faults") runs could not be played; nothing was compared for them"
fi
summary="replay: ${#caseNames[@]} cases, played in $((SECONDS - started)) s (builds $buildSeconds s), old $oldLabel, new $newLabel:"
((timedOut)) && summary="$summary $timedOut runs cut off by the wall clock;"
if ((${#differing[@]} || timedOut)); then
  echo "$summary ${#differing[@]} differ (${differing[*]}); their runs are in $work/runs"
  exit 1
fi
echo "$summary all alike"
exit 0
}
