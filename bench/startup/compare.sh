#!/usr/bin/env bash
# The time from starting kvplayer on the example test to its launch box, against a bare Qt
# program that shows one message box; both are answered with Return as soon as they show.
# Target: kvplayer within 1.3x of the bare program. Run after a release build:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-release
#   bench/startup/compare.sh build-release
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-release}
display=:$((70 + RANDOM % 20))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb"' EXIT
sleep 1
export DISPLAY="$display"
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
farm-bench -n 10 --vs "bench/startup/drive.sh $build/bench/qt_message_box" \
  -- bench/startup/drive.sh "$build/examples/kvplayer-example"
