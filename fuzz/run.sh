#!/usr/bin/env bash
# Runs one fuzz target for a while on its corpus.
#
#   fuzz/run.sh TARGET SECONDS [libFuzzer options...]
#   fuzz/run.sh --list
#
# TARGET is a target's name without "_fuzzer" (records, container, container_digest, session,
# labels, patterns, script, picture, source, gift). The sanitizer build (build-sanitize/, or
# KV_FUZZ_BUILD) is made first when it is missing. The corpus the target grows is kept in
# BUILD/fuzz-corpus/TARGET; it starts from the seeds that kv_fuzz_corpus writes with the
# program's own writers, the project's scripts for the script target, the example sources of
# examples/ for the source and gift targets, and the regression inputs of
# fuzz/regressions/TARGET, each of which once showed a fault. A finding is written to
# BUILD/fuzz-findings/TARGET/ and the script exits non-zero; add the input to
# fuzz/regressions/TARGET/ with the fix.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${KV_FUZZ_BUILD:-$root/build-sanitize}
targets=(records container container_digest session labels patterns script picture source gift)

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
if [ $# -lt 2 ]; then
  echo "usage: fuzz/run.sh TARGET SECONDS [libFuzzer options...]  (fuzz/run.sh --list)" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
case " ${targets[*]} " in
  *" $target "*) ;;
  *) echo "fuzz/run.sh: no target \"$target\"; the targets: ${targets[*]}" >&2; exit 2 ;;
esac

if [ ! -x "$build/fuzz/${target}_fuzzer" ] || [ ! -x "$build/fuzz/kv_fuzz_corpus" ]; then
  "$root/scripts/sanitize-build.sh" "$build"
fi

# The two container targets and the whole-session target read records; each has its dictionary.
case $target in
  records | container | container_digest | session) dict=bag ;;
  *) dict=$target ;;
esac
seeds=container
[ "$target" = container_digest ] || seeds=$target

corpus=$build/fuzz-corpus/$target
findings=$build/fuzz-findings/$target
mkdir -p "$corpus" "$findings"
seed_dir=$build/fuzz-seeds
if [ ! -d "$seed_dir" ] || [ "$build/fuzz/kv_fuzz_corpus" -nt "$seed_dir" ]; then
  rm -rf "$seed_dir"
  "$build/fuzz/kv_fuzz_corpus" "$seed_dir"
fi
if [ -d "$seed_dir/$seeds" ]; then cp -n "$seed_dir/$seeds"/* "$corpus"/; fi
if [ "$target" = script ]; then
  find "$root/tests/data/pascal" "$root/bench/scripts" -name '*.pas' -exec cp -n {} "$corpus"/ \;
fi
if [ "$target" = source ]; then
  find "$root/examples" -name '*.yaml' -exec cp -n {} "$corpus"/ \;
fi
if [ "$target" = gift ]; then
  find "$root/examples" -name '*.gift' -exec cp -n {} "$corpus"/ \;
fi
regressions=()
if [ -d "$here/regressions/$target" ]; then regressions=("$here/regressions/$target"); fi

# Scripts get 50 ms of run time from the targets themselves; 10 s for one input is a hang.
exec "$build/fuzz/${target}_fuzzer" "$corpus" "${regressions[@]}" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -dict="$here/dict/$dict.dict" \
  -artifact_prefix="$findings/" -print_final_stats=1 "$@"
