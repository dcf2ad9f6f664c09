#!/usr/bin/env bash
# Checks that C++ files follow .clang-format; prints each file that does not and exits 1.
#   scripts/check-format.sh          files changed or new against the branch's upstream (or, with
#                                    no upstream, against HEAD), committed or not
#   scripts/check-format.sh --all    every C++ file under src, tests, tools, bench and fuzz
# Reformat a file with `clang-format -i FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)." >&2
  exit 1
fi

folders=(src tests tools bench fuzz)
patterns=()
for folder in "${folders[@]}"; do patterns+=("$folder/*.cpp" "$folder/*.h"); done

if [ "${1:-}" = "--all" ]; then
  mapfile -t files < <(git ls-files -- "${patterns[@]}")
else
  base=$(git merge-base HEAD '@{upstream}' 2>/dev/null || git rev-parse HEAD)
  mapfile -t files < <({
    git diff --name-only --diff-filter=d "$base" -- "${patterns[@]}"
    git ls-files --others --exclude-standard -- "${patterns[@]}"
  } | sort -u)
fi

unformatted=()
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done

if [ ${#unformatted[@]} -gt 0 ]; then
  echo "check-format: these files do not follow .clang-format (run clang-format -i on them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} file(s) checked, all formatted."
