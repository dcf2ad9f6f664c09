#!/usr/bin/env bash
# Configures and builds the sanitizer build in build-sanitize/ (or the folder given): clang with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer over every library, tool and
# test, plus the libFuzzer targets under fuzz/. The suppressions of scripts/sanitizer/lsan.supp
# are compiled into every program of the build.
#
#   scripts/sanitize-build.sh [BUILD_DIR]
#
# Extra cmake arguments may come in KV_SANITIZE_CMAKE_ARGS (a compiler launcher, say).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-sanitize}

# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DKV_SANITIZE=ON ${KV_SANITIZE_CMAKE_ARGS:-}
cmake --build "$build_dir"
