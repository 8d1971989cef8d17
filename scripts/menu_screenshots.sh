#!/usr/bin/env bash
# Screenshots of every menu panel and overlay, each from a fresh data directory under Xvfb:
#   scripts/menu_screenshots.sh [path/to/seawick] [WxH ...]
# With no sizes: 1280x720 into docs/menu_<name>.png (or ${DOCS_DIR}/, as scripts/docs_pictures.sh
# asks). With sizes (e.g. 1024x768 1280x720 1560x720 2340x1080): into
# ${OUT:-/tmp/seawick_menu_shots}/menu_<name>_<WxH>.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exe="${1:-$root/build/release/app/seawick}"
[ -x "$exe" ] || { echo "menu_screenshots.sh: build the game first (scripts/setup.sh release)"; exit 1; }
shift || true
sizes=("$@")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Clicks that bring a newcomer past the policy and the first daily prize to the main panel.
past_start='{"at": 0.1, "click": "btnAcceptPolicy"}, {"at": 0.15, "click": "btnCloseDailyPrize"}'

shot() {  # name, script events after $past_start (or "fresh" for a first launch as it opens), [coins], [scene]
  local name="$1" events="$2" coins="${3:-}" scene="${4:-Menu}"
  for size in "${sizes[@]:-1280x720}"; do
    local data="$work/$name-$size" file="${DOCS_DIR:-$root/docs}/menu_$name.png"
    [ ${#sizes[@]} -gt 0 ] && { mkdir -p "${OUT:-/tmp/seawick_menu_shots}"; file="${OUT:-/tmp/seawick_menu_shots}/menu_${name}_$size.png"; }
    mkdir -p "$data"
    if [ -n "$coins" ]; then  # a rich player: the store's money set headless first
      echo "[$past_start]" > "$data/first.json"
      "$exe" --headless --scene Menu --data-dir "$data" --script "$data/first.json" --frames 30 >/dev/null 2>&1
      sqlite3 "$data/prefs.sqlite3" "INSERT OR REPLACE INTO prefs(key, is_float, value) VALUES('Coins', 0, $coins);" 2>/dev/null || true
    fi
    if [ "$events" = "fresh" ]; then echo '[]' > "$data/script.json"; else echo "[$past_start$events]" > "$data/script.json"; fi
    xvfb-run -a -s "-screen 0 2400x1200x24" "$exe" --scene "$scene" --data-dir "$data" --script "$data/script.json" \
      --size "$size" --frames 90 --screenshot "$file" >/dev/null 2>&1
    echo "$file"
  done
}

shot start fresh "" Start  # the title before it hands over to the menu (90 frames, under its 2 s)
shot policy fresh
shot main ""
shot main_rich "" 2147483647
shot boats_rich ', {"at": 0.2, "click": "btnPlay"}' 2147483647
shot mode ', {"at": 0.2, "click": "btnPlay"}, {"at": 0.3, "click": "btnContinue"}'
shot boats ', {"at": 0.2, "click": "btnPlay"}, {"at": 0.3, "click": "btnSelectVehicle4"}'
shot not_enough_coins ', {"at": 0.2, "click": "btnPlay"}, {"at": 0.3, "click": "btnNext"}, {"at": 0.4, "click": "btnBuyVehicle"}'
shot levels ', {"at": 0.2, "click": "btnPlay"}, {"at": 0.3, "click": "btnContinue"}, {"at": 0.4, "click": "btnSelectMode0"}'
shot settings ', {"at": 0.2, "click": "btnOpenSettings"}'
shot store ', {"at": 0.2, "click": "Canvas/mainPanel/btnOpenStore"}'
shot daily_prize ', {"at": 0.2, "click": "btnOpenDailyPrize"}'
shot achievements ', {"at": 0.2, "click": "btnOpenAchievements"}'
shot quit ', {"at": 0.2, "click": "btnQuit"}'
