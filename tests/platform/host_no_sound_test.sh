#!/usr/bin/env bash
# The real engine in an SDL window (run through with_display.sh) on a machine
# without a sound card: ALSA is given a configuration that names none, so
# opening the audio device fails. Standard error then holds the engine's one
# line, "orvel: no audio device: sound off", and none of the sound library's
# own. Arguments: the orvel program, the data folder to copy as the working
# folder.
. "$(dirname "$0")/work_copy.sh"
: >"$work/asound.conf"
# A new game plays its first sound, which opens the device; then the window
# is closed.
printf '1\nwait:300\nRight\nwait:300\nclose\n' >"$work/keys.txt"
cd "$work"
SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/asound.conf" \
  timeout 50 "$orvel" --dir "$work" --keys keys.txt 2>stderr.txt
rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: the engine exited with $rc"; cat stderr.txt; exit 1; }
want="orvel: no audio device: sound off"
if [ "$(cat stderr.txt)" != "$want" ]; then
  echo "FAIL: standard error is not the one line \"$want\":"
  cat stderr.txt
  exit 1
fi
echo "no sound card: standard error holds the one line"
