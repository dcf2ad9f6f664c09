#!/usr/bin/env bash
# Installs missing packages, builds, and starts the player on the bundled example test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build

# The player reads its test from a container appended to its own file; the bare build carries
# none and would only report a damaged file. The build packs the example test into a copy of the
# player: kvexport exports examples/demo/demo.yaml into build/examples/kvplayer-demo.
example=build/examples/kvplayer-demo
if [ ! -x "$example" ]; then
  echo "run.sh: the build did not produce $example." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "run.sh: the player is a desktop program; start $example in a graphical session." >&2
  exit 1
fi
exec "$example" "$@"
