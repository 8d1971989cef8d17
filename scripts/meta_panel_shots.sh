#!/bin/sh
# Screenshots of the achievements panel and the main menu's badge in a window under Xvfb,
# into docs/ (or ${DOCS_DIR}, as scripts/docs_pictures.sh asks). Six days of prizes are claimed headless first on a fresh data directory, which
# gives every boat and so a claimable achievement. Usage: scripts/meta_panel_shots.sh [build dir]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$root/build/release}/app/seawick
out=${DOCS_DIR:-$root/docs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
accept='{"at": 0.2, "click": "btnAcceptPolicy"}'

# claim DATA DAY-OF-JANUARY: a headless visit that claims that day's prize.
claim() {
  printf '[%s, {"at": 0.5, "click": "btnClaimPrize"}]\n' "$accept" >"$work/claim.json"
  "$exe" --headless --scene Menu --data-dir "$1" --now "2027-01-0$2T10:00:00Z" --script "$work/claim.json" \
    --sim-seconds 1 2>/dev/null
}

# shot NAME DATA NOW SCRIPT-EVENTS
shot() {
  printf '[%s]\n' "$4" >"$work/$1.json"
  xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --scene Menu --data-dir "$2" --now "$3" \
    --script "$work/$1.json" --sim-seconds 3 --screenshot "$out/$1.png" 2>/dev/null
  echo "$out/$1.png"
}

mkdir -p "$work/fleet"
# Six days of prizes give every boat: the fleet achievement waits to be claimed (the menus'
# own menu_achievements.png shows the panel as a newcomer sees it).
for day in 1 2 3 4 5 6; do claim "$work/fleet" $day; done
shot menu_achievements_badge "$work/fleet" 2027-01-06T12:00:00Z "$accept"
shot menu_achievements_claimable "$work/fleet" 2027-01-06T12:00:00Z "$accept, {\"at\": 0.8, \"click\": \"btnOpenAchievements\"}"
