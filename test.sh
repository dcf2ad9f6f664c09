#!/usr/bin/env bash
# Installs missing packages, configures, builds everything (libraries, tools, tests, benchmarks)
# and runs the whole test suite. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
# Formatting: the files changed or added on this branch; in CI every file.
if [ -n "${CI:-}" ]; then scripts/check-format.sh --all; else scripts/check-format.sh; fi
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
