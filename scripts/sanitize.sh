#!/usr/bin/env bash
# Builds Selvo with AddressSanitizer and UndefinedBehaviorSanitizer in build/sanitize and runs
# the whole suite there, the fuzz corpora included. The tests that replace malloc (the
# allocation counter) are left out of this build. A full second build does not fit CI's time on
# two cores, so this runs by hand before a branch lands.
#
#   scripts/sanitize.sh              # every test
#   scripts/sanitize.sh -R Session   # extra arguments go to ctest
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${JOBS:-$(nproc)}
cmake --preset sanitize
cmake --build --preset sanitize --parallel "$jobs"
ctest --preset sanitize --parallel "$jobs" --timeout 1800 "$@"
