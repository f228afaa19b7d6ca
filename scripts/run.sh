#!/usr/bin/env bash
# Builds Selvo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target selvo --parallel "$(nproc)"
exec ./build/default/src/app/selvo "$@"
