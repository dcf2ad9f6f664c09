#!/usr/bin/env bash
# Installs missing packages, builds, and starts the player on the bundled example test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build

# The player reads its test from a container appended to its own file; the bare build carries
# none and would only report a damaged file. The example is a player with the example test packed
# in.
example=build/examples/kvplayer-example
if [ ! -x "$example" ]; then
  echo "run.sh: the player is built (build/src/player/kvplayer), but there is no bundled example" >&2
  echo "run.sh: test to start it on yet. Run ./test.sh to test what is built." >&2
  exit 1
fi
exec "$example" "$@"
