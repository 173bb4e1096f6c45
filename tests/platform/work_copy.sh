# Sourced by the host's window tests: reads their two arguments (the orvel
# program, the data folder) and copies the data folder into a fresh working
# folder, $work, removed when the test ends.
set -u
orvel=$1
data=$2
mkdir -p "${TMPDIR:-/tmp}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data"/. "$work/"
