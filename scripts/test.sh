#!/usr/bin/env bash
# Builds Selvo and runs every test. With CI=true warnings are errors and unformatted sources
# fail the run; otherwise they are only named.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
preset=default
if [ "${CI:-}" = "true" ]; then
  preset=ci
  bash scripts/check-format.sh
else
  bash scripts/check-format.sh || true
fi
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$(nproc)"
ctest --preset "$preset" --parallel "$(nproc)" --timeout 600
