#!/usr/bin/env bash
# Start-up time of kvplayer against bare Qt programs, from the start of the process to its first
# mapped top-level window, on a virtual display of its own; bench/startup/README.md says what
# each row means. Run after a release build:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-release
#   bench/startup/compare.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-release}
runs=${2:-20}
driver=$build/bench/startup_driver
for program in "$driver" "$build/bench/qt_message_box" "$build/bench/qt_maximized_window" \
  "$build/examples/kvplayer-example" "$build/examples/kvplayer-large"; do
  [ -x "$program" ] || { echo "compare.sh: $program is missing; build $build first" >&2; exit 1; }
done

display=:$((70 + RANDOM % 20))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
XDG_RUNTIME_DIR=$(mktemp -d)
trap 'kill "$xvfb"; rm -rf "$XDG_RUNTIME_DIR"' EXIT
export DISPLAY="$display" XDG_RUNTIME_DIR
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

echo "== the driver's own lateness (a window mapped by a child, seen by the driver)"
"$driver" --self-check -n 50
echo
bare=$build/bench/qt_maximized_window
echo "== kvplayer with the example test (A) against a bare maximized Qt window (B)"
"$driver" -n "$runs" --warmup 2 "$build/examples/kvplayer-example" "$bare"
echo
echo "== kvplayer with the 1,000-question test (A) against a bare maximized Qt window (B)"
"$driver" -n "$runs" --warmup 2 "$build/examples/kvplayer-large" "$bare"
echo
echo "== bare Qt: a maximized window (A) against a message box (B)"
"$driver" -n "$runs" --warmup 2 "$build/bench/qt_maximized_window" "$build/bench/qt_message_box"
