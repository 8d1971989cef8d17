#!/usr/bin/env bash
# Takes the pictures in docs/ again: the menus (scripts/menu_screenshots.sh), the achievements
# panel with claims waiting and its badge (scripts/meta_panel_shots.sh), the battles
# (scripts/battle_screenshots.sh and scripts/battle_readme_shots.sh) and the adverts
# (scripts/ads_screenshots.sh), each into a scratch folder first. A picture replaces its file in docs/ only when its pixels
# changed (scripts/same_picture.py: decoded pixels, a small tolerance, not bytes), so a run that
# changes nothing leaves docs/ as it was and git sees only pictures that really moved.
#   scripts/docs_pictures.sh [build/release/app/seawick]
# PICTURE_TOLERANCE (default 8 of 255) and PICTURE_SHARE (default 0.001: a tenth of a percent
# of the pixels) set what counts as changed.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
exe="$(realpath "${1:-build/release/app/seawick}")"
[ -x "$exe" ] || { echo "docs_pictures.sh: build the game first (scripts/setup.sh release)"; exit 1; }
/usr/bin/python3 -c 'import PIL' 2>/dev/null || {
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq python3-pil
}
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT

export DOCS_DIR="$shots"
scripts/meta_panel_shots.sh "$(dirname "$(dirname "$exe")")" >/dev/null
scripts/menu_screenshots.sh "$exe" >/dev/null
scripts/battle_screenshots.sh "$exe" 4 >/dev/null
scripts/battle_readme_shots.sh "$exe" >/dev/null
scripts/ads_screenshots.sh "$exe" >/dev/null

changed=0 same=0
for picture in "$shots"/*.png; do
  name="$(basename "$picture")"
  if [ -f "docs/$name" ] &&
     scripts/same_picture.py "docs/$name" "$picture" "${PICTURE_TOLERANCE:-8}" "${PICTURE_SHARE:-0.001}"; then
    same=$((same + 1))
  else
    cp "$picture" "docs/$name"
    echo "changed: docs/$name"
    changed=$((changed + 1))
  fi
done
echo "docs_pictures.sh: $changed pictures changed, $same the same (in $root/docs)"
