#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite twice: an optimised build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the browser build, its logic suites
# under node and the phone test in chromium (scripts/web.sh test). Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for preset in release sanitize; do
  scripts/setup.sh "$preset" -DSEAWICK_WERROR=ON
  echo "== tests ($preset) =="
  ctest --preset "$preset" -j "$jobs" --timeout 600
done
echo "== browser build and tests =="
SEAWICK_WEB_JOBS="$jobs" scripts/web.sh test
