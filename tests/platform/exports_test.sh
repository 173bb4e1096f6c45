#!/usr/bin/env bash
# liborvel.so shows the host and plugins its C entry points (the entry and
# the four functions plugins call back) and nothing else
# of ours. Argument: the library.
set -u
lib=$1
allowed=(ExeMain APIAppTest APIMessage APICommand APIScriptCommand)
symbols=$(nm -D --defined-only "$lib" | awk 'NF >= 3 { print $3 }' | sed 's/@.*//' | sort -u)
if [ -z "$symbols" ]; then
  echo "FAIL: nm lists nothing defined in $lib"
  exit 1
fi
expected=$(printf '%s\n' "${allowed[@]}" | sort -u)
if [ "$symbols" != "$expected" ]; then
  echo "FAIL: $lib exports:"
  echo "$symbols"
  echo "expected only:"
  echo "$expected"
  exit 1
fi
echo "exports: $(echo $symbols)"
