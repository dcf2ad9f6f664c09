#!/usr/bin/env bash
# Installs missing packages, builds, and starts the player on the bundled example test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build

if [ ! -x build/src/player/kvplayer ]; then
  echo "run.sh: the player program is not part of the project yet; only the libraries, tests and" >&2
  echo "run.sh: benchmarks were built. Run ./test.sh to test them." >&2
  exit 1
fi
exec build/src/player/kvplayer "$@"
