#!/usr/bin/env bash
# The two battle pictures the README opens with, each its own run of the game in a window under
# Xvfb from a fresh data folder: docs/battle.png (a career-mode fight under way, the autopilot at
# the helm) and docs/battle_paused.png (the same battle with its pause panel open), into
# ${DOCS_DIR:-docs}, as scripts/docs_pictures.sh asks.
#   scripts/battle_readme_shots.sh [build/release/app/seawick]
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build/release/app/seawick}"
[ -x "$exe" ] || { echo "battle_readme_shots.sh: build the game first (scripts/setup.sh release)"; exit 1; }
out="${DOCS_DIR:-docs}"
mkdir -p "$out"

# shot NAME SECONDS SCRIPT-EVENTS
shot() {
  local data
  data="$(mktemp -d)"
  echo "[$3]" > "$data/script.json"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1200x24" "$exe" --data-dir "$data" --scene CareerMode \
    --autopilot --size 1280x720 --sim-seconds "$2" --script "$data/script.json" --screenshot "$out/$1.png" \
    > "$data/log.txt" 2>&1 || { echo "failed: $out/$1.png (log: $data/log.txt)" >&2; return 1; }
  rm -rf "$data"
  echo "$out/$1.png"
}

shot battle 20 ""
# The pause button as a player presses it; the panel dims the paused battle behind it.
shot battle_paused 8 '{"at": 6.0, "click": "btnPause"}'
