#!/usr/bin/env bash
# One start-up run: starts the program, waits for its first visible window, answers it with
# Return and waits for the program to end. Needs DISPLAY (a virtual display) and xdotool.
set -euo pipefail
"$@" >/dev/null 2>&1 &
pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
xdotool windowfocus --sync "$window"
xdotool key Return
wait "$pid"
