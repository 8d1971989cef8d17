#!/usr/bin/env bash
# Screenshots of every battle scene at its start, mid-fight and at the results, at 16:9,
# 19.5:9 and 4:3, written to docs/battle_<scene>_<moment>_<shape>.png. Each shot is its own
# run of the game in a window under Xvfb, driven by the autopilot from a fresh data folder
# (the same seed gives the same battle as a headless run).
#   scripts/battle_screenshots.sh [build/release/app/seawick] [parallel runs]
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build/release/app/seawick}"
jobs="${2:-4}"
out=docs
mkdir -p "$out"

# scene: seconds to the results panel (loading, briefing, the autopilot's battle, the delay);
# the open arenas run ten minutes, too long for a picture run, so they have no results shot.
declare -A results=([CareerMode]=45 [TimeAttack]=38)
declare -A shapes=([16x9]=1280x720 [19.5x9]=1560x720 [4x3]=960x720)

shots=()
for scene in CareerMode TimeAttack FreeMode CashMode; do
  for shape in "${!shapes[@]}"; do
    for moment in start mid results; do
      [ "$moment" = results ] && [ -z "${results[$scene]:-}" ] && continue
      case "$moment" in
        start) seconds=2.5 ;;
        mid) seconds=12 ;;
        results) seconds="${results[$scene]}" ;;
      esac
      shots+=("$scene ${shapes[$shape]} $seconds $out/battle_${scene}_${moment}_${shape}.png")
    done
  done
done

shoot() {
  local scene="$1" size="$2" seconds="$3" png="$4" data
  data="$(mktemp -d)"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1200x24" "$exe" --data-dir "$data" --scene "$scene" \
    --autopilot --size "$size" --sim-seconds "$seconds" --screenshot "$png" > "$data/log.txt" 2>&1 ||
    { echo "failed: $png (log: $data/log.txt)" >&2; return 1; }
  rm -rf "$data"
  echo "$png"
}
export -f shoot
export exe
printf '%s\n' "${shots[@]}" | xargs -P "$jobs" -L 1 bash -c 'shoot $0 $1 $2 $3'
