#!/usr/bin/env bash
# Remakes the README's pictures of the testing window: builds the player and its end-to-end
# tests, runs the session runs that take screenshots under a virtual display (Xvfb, xdotool and
# imagemagick's import; scripts/install-deps.sh installs them) and copies the pictures from
# build/screenshots into docs/images. The time-up run waits out a one-minute limit.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target kvplayer kv_e2e_tests
build/tests/kv_e2e_tests \
  --gtest_filter='TakeTestE2eTest.AKeyboardOnlyRun*:TakeTestE2eTest.WhenTheTimeIsUp*'

mkdir -p docs/images
for name in single-choice multiple-choice text-input confirmation time-up; do
  shot="build/screenshots/e2e-$name.png"
  if [ ! -s "$shot" ]; then
    echo "make-readme-images: $shot was not written (is imagemagick installed?)" >&2
    exit 1
  fi
  cp "$shot" "docs/images/testing-window-$name.png"
  echo "docs/images/testing-window-$name.png"
done
