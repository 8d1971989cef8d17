#!/usr/bin/env bash
# Screenshots of every menu panel into docs/, each from a fresh data directory under Xvfb:
#   scripts/menu_screenshots.sh [path/to/seawick]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exe="${1:-$root/build/release/app/seawick}"
[ -x "$exe" ] || { echo "menu_screenshots.sh: build the game first (scripts/setup.sh release)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Clicks that bring a newcomer past the policy and the first daily prize to the main panel.
past_start='{"at": 0.1, "click": "btnAcceptPolicy"}, {"at": 0.15, "click": "btnCloseDailyPrize"}'

shot() {  # name, script events after $past_start (or "fresh" for a first launch as it opens)
  local name="$1" events="$2" data="$work/$1"
  mkdir -p "$data"
  if [ "$events" = "fresh" ]; then echo '[]' > "$data/script.json"; else echo "[$past_start$events]" > "$data/script.json"; fi
  xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --scene Menu --data-dir "$data" --script "$data/script.json" \
    --frames 90 --screenshot "$root/docs/menu_$name.png" >/dev/null 2>&1
  echo "docs/menu_$name.png"
}

shot policy fresh
shot main ""
shot mode ', {"at": 0.2, "click": "btnPlay"}, {"at": 0.3, "click": "btnContinue"}'
shot boats ', {"at": 0.2, "click": "btnPlay"}, {"at": 0.3, "click": "btnSelectVehicle4"}'
shot not_enough_coins ', {"at": 0.2, "click": "btnPlay"}, {"at": 0.3, "click": "btnNext"}, {"at": 0.4, "click": "btnBuyVehicle"}'
shot levels ', {"at": 0.2, "click": "btnPlay"}, {"at": 0.3, "click": "btnContinue"}, {"at": 0.4, "click": "btnSelectMode0"}'
shot settings ', {"at": 0.2, "click": "btnOpenSettings"}'
shot store ', {"at": 0.2, "click": "Canvas/mainPanel/btnOpenStore"}'
shot daily_prize ', {"at": 0.2, "click": "btnOpenDailyPrize"}'
shot quit ', {"at": 0.2, "click": "btnQuit"}'
