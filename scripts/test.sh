#!/usr/bin/env bash
# Sets up, builds and runs the tests in four legs, warnings as errors in each:
#   release         the optimised GCC build, every test;
#   clang-sanitize  clang 16 with AddressSanitizer and UndefinedBehaviorSanitizer, every test;
#   tsan-lanes-off  GCC with ThreadSanitizer and the turret lanes off, only the suites that
#                   run threads (tests/platform, tests/game/ads) and the turret turns with the
#                   determinism guard (the pinned battle and the benchmark's scenario);
#   browser         the browser build, its logic suites under node and the phone test in
#                   chromium (scripts/web.sh test).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for preset in release clang-sanitize; do
  scripts/setup.sh "$preset" -DSEAWICK_WERROR=ON
  echo "== tests ($preset) =="
  ctest --preset "$preset" -j "$jobs" --timeout 600
done
scripts/setup.sh tsan-lanes-off -DSEAWICK_WERROR=ON
for part in threads turns; do
  echo "== tests (tsan-lanes-off, $part) =="
  ctest --preset "tsan-lanes-off-$part" -j "$jobs" --timeout 600
done
echo "== browser build and tests =="
SEAWICK_WEB_JOBS="$jobs" scripts/web.sh test
