#!/usr/bin/env bash
# Fails when one of our C++ files is not in the tree's style (.clang-format, Debian's
# clang-format 14), naming the lines; "scripts/check_format.sh --fix" reformats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.inl' '*.h' ':!:web/')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi
