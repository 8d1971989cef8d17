#!/usr/bin/env bash
# Long play in one process: 200 battles back to back.
#   scripts/long_play.sh [BATTLES]
# In the optimised build: the resident memory after battle 200 must be within 5 % of that
# after battle 20. In the sanitizer build: no leak and no error report over the whole run.
set -euo pipefail
cd "$(dirname "$0")/.."
battles="${1:-200}"
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

resident_after() {  # LOG N -> MiB after battle N
  sed -n "s/.*battle $2 of [0-9]*: .*resident memory \([0-9.]*\) MiB/\1/p" "$1"
}

for preset in release sanitize; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target seawick >/dev/null
done

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

echo "optimised build: $battles battles"
start=$(date +%s)
build/release/app/seawick --headless --autopilot --battles "$battles" --data-dir "$dir/release" \
  >"$dir/release.out" 2>"$dir/release.log"
echo "  $(cat "$dir/release.out") in $(( $(date +%s) - start )) s"
early=$(resident_after "$dir/release.log" 20)
late=$(resident_after "$dir/release.log" "$battles")
echo "  resident memory after battle 20: $early MiB, after battle $battles: $late MiB"
awk -v a="$early" -v b="$late" 'BEGIN { d = (b - a) / a * 100; printf "  change: %+.2f %%\n", d; exit (d > 5 || d < -5) }' ||
  { echo "long_play: resident memory grew by more than 5 %"; exit 1; }

echo "sanitizer build: $battles battles"
start=$(date +%s)
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build/sanitize/app/seawick --headless --autopilot --battles "$battles" --data-dir "$dir/sanitize" \
  >"$dir/sanitize.out" 2>"$dir/sanitize.log" || { tail -40 "$dir/sanitize.log"; echo "long_play: the sanitizer build failed"; exit 1; }
if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$dir/sanitize.log"; then
  grep -E -A20 "ERROR: (Address|Leak)Sanitizer|runtime error:" "$dir/sanitize.log" | head -60
  echo "long_play: sanitizer report"
  exit 1
fi
echo "  $(cat "$dir/sanitize.out") in $(( $(date +%s) - start )) s, no sanitizer report"
