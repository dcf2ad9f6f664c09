#!/usr/bin/env bash
# Installs missing packages, configures, builds everything (libraries, tools, tests, benchmarks)
# and runs the whole test suite. Exits non-zero on any failure.
#
#   ./test.sh --sanitize   instead: the sanitizer build (clang, AddressSanitizer, LeakSanitizer,
#                          UndefinedBehaviorSanitizer) in build-sanitize/ with the whole suite run
#                          in it, then every fuzz target for KV_FUZZ_SECONDS (30) on its corpus.
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = "--sanitize" ]; then
  scripts/install-deps.sh --sanitize
  scripts/sanitize-build.sh build-sanitize
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
  for target in $(fuzz/run.sh --list); do
    echo "fuzz: $target for ${KV_FUZZ_SECONDS:-30} s"
    fuzz/run.sh "$target" "${KV_FUZZ_SECONDS:-30}" 2>"build-sanitize/fuzz-$target.log" ||
      { tail -n 60 "build-sanitize/fuzz-$target.log"; exit 1; }
    grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|#[0-9]+ *DONE)' \
      "build-sanitize/fuzz-$target.log" || true
  done
  exit 0
fi

scripts/install-deps.sh
# Formatting: the files changed or added on this branch; in CI every file.
if [ -n "${CI:-}" ]; then scripts/check-format.sh --all; else scripts/check-format.sh; fi
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
