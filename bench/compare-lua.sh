#!/usr/bin/env bash
# Whole-process comparison of the script engine against Lua 5.4 on the workloads in
# bench/scripts (each X.pas has an X.lua with the same algorithm). Every run is a fresh process,
# compilation included; the two commands alternate (A B A B ...) after a warm-up, and the script
# prints each one's median wall time and the median of the pairwise ratios kvscript / lua.
#
#   bench/compare-lua.sh [-n RUNS] [-k PATH/TO/kvscript] [WORKLOAD ...]
#
# Defaults: 7 runs, build-release/tools/kvscript/kvscript, every workload. Build the Release
# tree first: cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release &&
# cmake --build build-release --target kvscript
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
runs=7
kvscript="$root/build-release/tools/kvscript/kvscript"
while getopts "n:k:" opt; do
  case "$opt" in
    n) runs="$OPTARG" ;;
    k) kvscript="$OPTARG" ;;
    *) echo "usage: $0 [-n RUNS] [-k KVSCRIPT] [WORKLOAD ...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
lua="${LUA:-lua5.4}"
[ -x "$kvscript" ] || { echo "$kvscript not found: build the Release tree first" >&2; exit 2; }
command -v "$lua" >/dev/null || { echo "$lua not found" >&2; exit 2; }

workloads=("$@")
if [ ${#workloads[@]} -eq 0 ]; then
  for f in "$here"/scripts/*.pas; do workloads+=("$(basename "$f" .pas)"); done
fi

# Seconds (with nanoseconds) one run of the command takes; its output is thrown away, a failure
# stops the script.
elapsed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  echo "$(( end - start ))"
}

median() { sort -g | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2); print v[m] }'; }

printf '%-10s %12s %12s %8s\n' workload "kvscript ms" "lua ms" ratio
for w in "${workloads[@]}"; do
  pas="$here/scripts/$w.pas"
  luafile="$here/scripts/$w.lua"
  # The same results first (a faster wrong answer is no answer): every line the Lua program
  # prints is one of the globals kvscript lists.
  got="$("$kvscript" "$pas")"
  while IFS= read -r line; do
    grep -qxF -- "$line" <<<"$got" || { echo "$w: kvscript does not print '$line'" >&2; exit 1; }
  done < <("$lua" "$luafile")
  elapsed "$kvscript" "$pas" >/dev/null  # warm-up
  elapsed "$lua" "$luafile" >/dev/null
  a=() b=() r=()
  for ((i = 0; i < runs; i++)); do
    ta=$(elapsed "$kvscript" "$pas")
    tb=$(elapsed "$lua" "$luafile")
    a+=("$ta") b+=("$tb")
    r+=("$(awk -v x="$ta" -v y="$tb" 'BEGIN { printf "%.4f", x / y }')")
  done
  ma=$(printf '%s\n' "${a[@]}" | median)
  mb=$(printf '%s\n' "${b[@]}" | median)
  mr=$(printf '%s\n' "${r[@]}" | median)
  printf '%-10s %12.1f %12.1f %8.2f\n' "$w" "$(awk -v x="$ma" 'BEGIN { print x / 1e6 }')" \
    "$(awk -v x="$mb" 'BEGIN { print x / 1e6 }')" "$mr"
done
