#!/usr/bin/env bash
# Checks that every tracked C and C++ source is formatted as the repository's .clang-format says;
# names the files that are not and fails. Fix them with: clang-format -i <files>
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is missing (scripts/setup.sh installs it)" >&2
  exit 2
fi

# Without --Werror clang-format goes on past a file it rejects and warns once per file (the
# first difference), so one pass over every file names them all.
unformatted=$(git ls-files -z -- '*.c' '*.h' '*.cpp' '*.hpp' '*.cc' |
  xargs -0 -r -n 100 -P 4 clang-format --style=file --dry-run --ferror-limit=1 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u) ||
  { echo "check-format: clang-format could not check the sources" >&2; exit 2; }

if [ -n "$unformatted" ]; then
  count=$(printf '%s\n' "$unformatted" | wc -l)
  echo "check-format: $count file(s) differ from .clang-format:" >&2
  printf '  %s\n' $unformatted >&2
  echo "Format them with: clang-format -i <file>..." >&2
  exit 1
fi
echo "check-format: every C/C++ source is formatted"
