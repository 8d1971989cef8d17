#!/usr/bin/env bash
# Screenshots of every battle scene at its start, mid-fight and at the results, at 16:9,
# 19.5:9 and 4:3, written to docs/battle_<scene>_<moment>_<shape>.png (or into ${DOCS_DIR}, as
# scripts/docs_pictures.sh asks). Each shot is its own
# run of the game in a window under Xvfb, driven by the autopilot from a fresh data folder
# (the same seed gives the same battle as a headless run).
# The results shots close the interstitial advert that a battle's end shows, as a player would.
#   scripts/battle_screenshots.sh [build/release/app/seawick] [parallel runs] [moments]
# (moments: any of "start mid results", all three by default)
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build/release/app/seawick}"
jobs="${2:-4}"
moments="${3:-start mid results}"
out="${DOCS_DIR:-docs}"
mkdir -p "$out"

# scene: seconds to the results panel (loading, briefing, the autopilot's battle, the delay);
# the open arenas run ten minutes, too long for a picture run, so they have no results shot.
declare -A results=([CareerMode]=45 [TimeAttack]=65)
declare -A shapes=([16x9]=1280x720 [19.5x9]=1560x720 [4x3]=960x720)

shots=()
for scene in CareerMode TimeAttack FreeMode CashMode; do
  for shape in "${!shapes[@]}"; do
    for moment in $moments; do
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
  # A click on the advert's close button every second from 20 s: a click while it is not
  # showing is only a log line.
  python3 -c 'import json, sys; print(json.dumps([{"at": float(t), "click": "btnCloseAd"} for t in range(20, int(float(sys.argv[1])))]))' \
    "$seconds" > "$data/close_ads.json"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1200x24" "$exe" --data-dir "$data" --scene "$scene" \
    --autopilot --size "$size" --sim-seconds "$seconds" --script "$data/close_ads.json" --screenshot "$png" \
    > "$data/log.txt" 2>&1 ||
    { echo "failed: $png (log: $data/log.txt)" >&2; return 1; }
  rm -rf "$data"
  echo "$png"
}
export -f shoot
export exe
printf '%s\n' "${shots[@]}" | xargs -P "$jobs" -L 1 bash -c 'shoot $0 $1 $2 $3'
