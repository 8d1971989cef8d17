#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (ASan + UBSan; the game's libraries are
# built by clang too, in build/fuzz) and runs each for SECONDS (default 60), starting from
# its seed corpus. Inputs that crash a target are saved in tests/fuzz/crashes/NAME: fix
# the fault, keep the file, and the ordinary test run replays it from then on.
#   scripts/fuzz.sh [SECONDS] [TARGET[:SECONDS]...]
# FUZZ_PARALLEL=N runs N targets at a time (one core each; default 1); FUZZ_FORK=N gives
# each target N processes (libFuzzer's -fork) for slow targets. The targets' own
# temporary files go to /dev/shm where it exists, so the disk does not slow them down.
# Ends with a table of each target's executions.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(script replay promo_descriptor image remote_settings nav_cache layout content_levels content_units content_weapons content_boats content_seas content_settings)
parallel="${FUZZ_PARALLEL:-1}"
fork=()
[ -n "${FUZZ_FORK:-}" ] && fork=(-fork="$FUZZ_FORK")

missing=()
for p in clang-16 libfuzzer-16-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
cmake --preset fuzz >/dev/null
names=("${targets[@]%%:*}")
cmake --build --preset fuzz -j "$jobs" --target "${names[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

# One target (NAME or NAME:SECONDS): runs it, leaves its log in build/fuzz/NAME.log; fails
# when it crashed.
run_target() {
  local t="${1%%:*}" time="$seconds"
  [[ "$1" == *:* ]] && time="${1##*:}"
  local work="build/fuzz/corpus/$t" crashes="tests/fuzz/crashes/$t"
  mkdir -p "$work" "$crashes"
  rm -f "build/fuzz/$t.crashed"
  echo "== fuzz_$t for $time s"
  if ! build/fuzz/tests/fuzz/fuzz_$t "$work" "tests/fuzz/corpus/$t" -max_total_time="$time" -max_len=65536 \
       -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$crashes/" -print_final_stats=1 "${fork[@]}" 2>"build/fuzz/$t.log"; then
    echo "fuzz_$t: crashed, input kept in $crashes (log: build/fuzz/$t.log)"
    touch "build/fuzz/$t.crashed"
    return 1
  fi
}

status=0
running=0
for t in "${targets[@]}"; do
  if ((running >= parallel)); then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_target "$t" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || status=1
  running=$((running - 1))
done

echo "target                  executions"
for t in "${names[@]}"; do
  # The last count libFuzzer printed (in -fork mode: the "#N:" progress lines).
  runs=$(grep -oE "stat::number_of_executed_units: [0-9]+|Done [0-9]+ runs|^#[0-9]+" "build/fuzz/$t.log" | tail -1 |
         grep -oE "[0-9]+" || true)
  [ -e "build/fuzz/$t.crashed" ] && runs="${runs:-0}, then crashed (see build/fuzz/$t.log)"
  printf "%-22s  %s\n" "$t" "${runs:-none}"
done
exit $status
