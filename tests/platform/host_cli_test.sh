#!/usr/bin/env bash
# The host's command line: help, the errors that stop a run before it starts
# (exit 2 with a clear line), an empty headless run, and output files named
# relative to where the host was started. Arguments: the orvel program, a data
# folder to copy as the working folder.
set -u
orvel=$1
data=$2
mkdir -p "${TMPDIR:-/tmp}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/start" "$tmp/work"
cp -r "$data"/. "$tmp/work/"
cd "$tmp/start"
printf 'A\nFoo\n' >bad.keys
: >empty.keys
failed=0
pass=0

# expect CODE PATTERN ARGS...: exit code and a line of stdout+stderr.
expect() {
  local code=$1 pattern=$2
  shift 2
  local out rc
  out=$(timeout 20 "$orvel" "$@" 2>&1)
  rc=$?
  if [ "$rc" -ne "$code" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL: orvel $* -> $rc (want $code, /$pattern/)"
    echo "$out" | head -5
    failed=$((failed + 1))
  else
    pass=$((pass + 1))
  fi
}

expect 0 '^usage: orvel ' --help
expect 2 'unknown option: --bogus' --bogus
expect 2 'unknown option: -x' -x
expect 2 'missing value for --keys' --keys
expect 2 'missing value for --dir' --headless --dir
expect 2 'cannot read key script .*missing\.keys' --headless --keys missing.keys
expect 2 'bad\.keys:2: unknown key: Foo' --headless --keys bad.keys
expect 2 'cannot enter folder /nonexistent-orvel' --headless --dir /nonexistent-orvel
# A working folder with no scenario folder DATA<n> (in any case; a file of
# that name is none) stops the host with one line naming the folder and
# --dir, before the engine shows a menu whose games all fail.
mkdir -p "$tmp/noscenario/DATA" "$tmp/lower/data7"
: >"$tmp/noscenario/DATA2"
here=$(pwd -P)
out=$(timeout 20 "$orvel" --headless 2>&1)
rc=$?
want="orvel: $here holds no scenario folder DATA<n>; start orvel where one is, or name that folder with --dir DIR"
if [ "$rc" -ne 2 ] || [ "$out" != "$want" ]; then
  echo "FAIL: orvel --headless where there is no scenario -> $rc, $out"
  failed=$((failed + 1))
else
  pass=$((pass + 1))
fi
expect 2 "^orvel: $(cd "$tmp/noscenario" && pwd -P) holds no scenario folder DATA<n>;" --headless --dir "$tmp/noscenario"
expect 0 '' --headless --dir "$tmp/lower" --keys empty.keys
expect 2 'bad seed: x1' --headless --seed x1
expect 2 'bad time: 25:00:00' --headless --time 25:00:00
expect 2 'cannot write .*/no/such/folder/t\.txt' --headless --transcript /no/such/folder/t.txt
expect 2 'more than one settings file: b\.cfg' --headless a.cfg b.cfg
expect 2 'bad time limit: 0' --headless --time-limit 0
expect 2 'bad time limit: -5' --headless --time-limit -5

# A run whose virtual clock passes its time limit stops with exit code 3
# (the scenario fuzzer's hang), one that ends in time is not touched.
printf '1\nwait:5000\nEsc\n' >long.keys
expect 3 'passed its time limit of 1000 ms of virtual time' --headless --dir "$tmp/work" --keys long.keys \
  --time-limit 1000
expect 0 '' --headless --dir "$tmp/work" --keys long.keys --time-limit 600000

# A dump: or snap: file, or the other log, that is the transcript or the sound
# log would overwrite it while the run writes it.
printf 'dump:same.txt\n' >dump-same.keys
printf 'snap:./x/../same.txt\n' >snap-same.keys
mkdir -p x
expect 2 '^orvel: --transcript and the key script.s dump: name the same file .*/same\.txt$' \
  --headless --dir "$tmp/work" --keys dump-same.keys --transcript same.txt
expect 2 '^orvel: --transcript and the key script.s snap: name the same file' \
  --headless --dir "$tmp/work" --keys snap-same.keys --transcript same.txt
expect 2 '^orvel: --sound-log and the key script.s dump: name the same file' \
  --headless --dir "$tmp/work" --keys dump-same.keys --sound-log "$tmp/start/same.txt"
expect 2 '^orvel: --transcript and --sound-log name the same file' \
  --headless --dir "$tmp/work" --keys empty.keys --transcript same.txt --sound-log same.txt
[ ! -e same.txt ] || { echo "FAIL: a refused run wrote same.txt"; failed=$((failed + 1)); }
# Nor may an output overwrite the key script the run is read from.
printf '1\ndump:self.keys\n' >self.keys
cp self.keys self.before
expect 2 '^orvel: --keys and --transcript name the same file .*/self\.keys$' \
  --headless --dir "$tmp/work" --keys self.keys --transcript ./x/../self.keys
expect 2 '^orvel: --keys and --sound-log name the same file' \
  --headless --dir "$tmp/work" --keys self.keys --sound-log self.keys
expect 2 '^orvel: --keys and the key script.s dump: name the same file .*/self\.keys$' \
  --headless --dir "$tmp/work" --keys self.keys
# A second name of the same file (a hard link) is the same file too.
ln -f self.keys linked.keys
expect 2 '^orvel: --keys and --transcript name the same file .*/self\.keys$' \
  --headless --dir "$tmp/work" --keys self.keys --transcript linked.keys
cmp -s self.keys self.before || { echo "FAIL: a refused run changed its key script"; failed=$((failed + 1)); }
# A device is no file that two names could corrupt: /dev/null may be read and
# written by one run.
expect 0 '' --headless --dir "$tmp/work" --keys /dev/null --transcript /dev/null
expect 0 '' --headless --dir "$tmp/work" --keys /dev/null --transcript /dev/null --sound-log /dev/null

# An empty script: the engine starts, finds no input, and ends by itself.
start=$(date +%s)
expect 0 '' --headless --dir "$tmp/work" --keys empty.keys --transcript empty.txt
[ $(($(date +%s) - start)) -le 10 ] || { echo "FAIL: the empty run took too long"; failed=$((failed + 1)); }
[ -f empty.txt ] || { echo "FAIL: no transcript in the start folder"; failed=$((failed + 1)); }

# Without a display the window falls back to the headless backend: standard
# error holds the host's one line, none of the display libraries' own.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 \
  timeout 20 "$orvel" --dir "$tmp/work" --keys empty.keys 2>&1 >/dev/null)
rc=$?
want="orvel: no display; running headless"
if [ "$rc" -ne 0 ] || [ "$out" != "$want" ]; then
  echo "FAIL: orvel without a display -> $rc, standard error:"
  echo "$out"
  failed=$((failed + 1))
else
  pass=$((pass + 1))
fi

# Output files of the command line and of the key script land beside the
# host's start, not in --dir.
printf 'dump:out/dump.txt\nsnap:out/snap.bmp\n' >out.keys
mkdir -p out
expect 0 '' --headless --dir "$tmp/work" --keys out.keys --transcript out/t.txt --sound-log out/s.log
for f in out/dump.txt out/snap.bmp out/t.txt out/s.log; do
  [ -f "$f" ] || { echo "FAIL: $f was not written in the start folder"; failed=$((failed + 1)); }
  [ ! -e "$tmp/work/$f" ] || { echo "FAIL: $f went to --dir"; failed=$((failed + 1)); }
done

# Headless runs repeat exactly: the same script gives the same bytes.
printf 'wait:1500\nsnap:again/snap.bmp\ndump:again/dump.txt\n' >again.keys
for run in 1 2; do
  rm -rf again && mkdir again
  expect 0 '' --headless --dir "$tmp/work" --keys again.keys --transcript again/t.txt
  mv again "again$run"
done
for f in snap.bmp dump.txt t.txt; do
  cmp -s "again1/$f" "again2/$f" || { echo "FAIL: two runs wrote different $f"; failed=$((failed + 1)); }
done

echo "host_cli: $pass passed, $failed failed"
[ "$failed" -eq 0 ]
