#!/bin/sh
# Rewrites the command list of docs/authoring.md from the engine's command
# table and the usages of docs/script-commands.txt. Run after adding a
# command or editing a usage: it builds the generator first.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target command_list -j6
"$build/tests/docs/command_list" "$root/docs/authoring.md" "$root/docs/script-commands.txt" --write
