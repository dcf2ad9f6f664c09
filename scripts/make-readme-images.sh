#!/usr/bin/env bash
# Remakes the README's pictures of the testing and results windows: builds the player and its
# end-to-end tests, runs the session runs that take screenshots under a virtual display (Xvfb,
# xdotool and imagemagick's import; the results window's run also reads it over the accessibility
# bus; scripts/install-deps.sh installs all of it) and copies the pictures from build/screenshots
# into docs/images. The time-up run waits out a one-minute limit.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target kvplayer kv_e2e_tests
build/tests/kv_e2e_tests \
  --gtest_filter='TakeTestE2eTest.AKeyboardOnlyRun*:TakeTestE2eTest.WhenTheTimeIsUp*:ResultsWindowE2eTest.TheResultsWindowShows*'

mkdir -p docs/images
copy() {
  local shot="build/screenshots/e2e-$1.png"
  if [ ! -s "$shot" ]; then
    echo "make-readme-images: $shot was not written (is imagemagick installed?)" >&2
    exit 1
  fi
  cp "$shot" "docs/images/$2.png"
  echo "docs/images/$2.png"
}
for name in single-choice multiple-choice text-input confirmation time-up; do
  copy "$name" "testing-window-$name"
done
for page in summary questions sections; do
  copy "results-$page" "results-window-$page"
done
