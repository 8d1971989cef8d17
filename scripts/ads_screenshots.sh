#!/usr/bin/env bash
# The four advert pictures of the README, each its own run of the game in a window under Xvfb
# from a fresh data folder, into ${DOCS_DIR:-docs} (as scripts/docs_pictures.sh asks):
#   ads_banner.png        the banner over a career-mode battle (the autopilot at the helm)
#   ads_interstitial.png  the interstitial the boat selection shows
#   ads_video.png         a rewarded video started from the store's first coin pack
#   ads_native.png        the native advert on the quit question
# The adverts are the game's own house creatives; the breaks need the network on, whose only
# call here is the ping to the loopback address of content/settings/platform.json (refused,
# so the break falls back to the first network's interstitial).
#   scripts/ads_screenshots.sh [build/release/app/seawick]
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build/release/app/seawick}"
[ -x "$exe" ] || { echo "ads_screenshots.sh: build the game first (scripts/setup.sh release)"; exit 1; }
out="${DOCS_DIR:-docs}"
mkdir -p "$out"

# Clicks that bring a newcomer past the policy and the first daily prize to the main panel.
past_start='{"at": 0.1, "click": "btnAcceptPolicy"}, {"at": 0.15, "click": "btnCloseDailyPrize"}'

# shot NAME SCENE SECONDS SCRIPT-EVENTS [more options]
shot() {
  local name="$1" scene="$2" seconds="$3" events="$4" data
  shift 4
  data="$(mktemp -d)"
  if [ "$scene" != Menu ]; then  # no banner before the privacy policy is accepted: a headless visit accepts it
    echo '[{"at": 0.1, "click": "btnAcceptPolicy"}]' > "$data/accept.json"
    "$exe" --headless --scene Menu --data-dir "$data" --script "$data/accept.json" --sim-seconds 0.5 > /dev/null 2>&1
  fi
  echo "[$events]" > "$data/script.json"
  env -u SEAWICK_NETWORK SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1200x24" "$exe" --data-dir "$data" \
    --scene "$scene" --size 1280x720 --sim-seconds "$seconds" --script "$data/script.json" "$@" \
    --screenshot "$out/$name.png" > "$data/log.txt" 2>&1 ||
    { echo "failed: $out/$name.png (log: $data/log.txt)" >&2; return 1; }
  rm -rf "$data"
  echo "$out/$name.png"
}

shot ads_banner CareerMode 8 "" --autopilot
# The interstitial is ready 1.5 s after the menu opens (the first network's load); the shot is
# taken while its close button counts down its first 2 s.
shot ads_interstitial Menu 3.5 "$past_start, {\"at\": 2.0, \"click\": \"btnPlay\"}"
shot ads_video Menu 6 "$past_start, {\"at\": 0.3, \"click\": \"Canvas/mainPanel/btnOpenStore\"}, {\"at\": 3.0, \"click\": \"btnRewardCoinPack1\"}"
shot ads_native Menu 4 "$past_start, {\"at\": 0.3, \"click\": \"btnQuit\"}"
