#!/usr/bin/env bash
# Runs one fuzz target (or all of them) for a while under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, built with clang in build/fuzz.
#
#   scripts/fuzz.sh mix_file 300     # five minutes of mix_file
#   scripts/fuzz.sh all 60           # a minute of each target
#   scripts/fuzz.sh list             # the targets
#
# New inputs go to build/fuzz/corpus/<target> (the seeds in tests/fuzz/corpus are only read);
# a crash is written to build/fuzz/crashes/<target>/ and ends the run with its input named.
# Copy a crash into tests/fuzz/corpus/<target>/ once it is mended, so CI replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=$(sed -n 's/^selvo_fuzz_target(\([a-z_]*\).*/\1/p' tests/fuzz/CMakeLists.txt)
what=${1:-}
seconds=${2:-60}
if [ -z "$what" ] || [ "$what" = "list" ]; then
  echo "targets: $targets"
  echo "usage: $0 <target|all> [seconds]"
  [ -n "$what" ]
  exit
fi
if [ "$what" = "all" ]; then
  run=$targets
else
  echo "$targets" | grep -qx "$what" || { echo "no fuzz target '$what' (targets: $targets)" >&2; exit 2; }
  run=$what
fi

bash scripts/setup.sh
cmake --preset fuzz >/dev/null
jobs=${JOBS:-3}
for t in $run; do
  cmake --build --preset fuzz --parallel "$jobs" --target "fuzz_$t"
done
for t in $run; do
  work=build/fuzz/corpus/$t
  crashes=build/fuzz/crashes/$t
  mkdir -p "$work" "$crashes"
  echo "== $t for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=300000 -artifact_prefix="$crashes/" -print_final_stats=1 \
    "$work" "tests/fuzz/corpus/$t"
done
