#!/usr/bin/env bash
# Installs the Debian packages Seawick builds on (only those missing), then configures
# and builds the given CMake preset (default: release). Further arguments go to the
# configure step, e.g. scripts/setup.sh release -DSEAWICK_WERROR=ON. A clang preset also
# installs clang-16; "scripts/setup.sh lint" installs only what scripts/lint.sh needs
# (clang-tidy-16) and builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
shift || true

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri libglm-dev
  libbullet-dev librecast-dev nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev libstb-dev
  libcli11-dev xvfb xauth fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev libtinygltf-dev strace python3 clang-format
  python3-numpy python3-pil
)
case "$preset" in
  lint) packages+=(clang-tidy-16) ;;
  *clang*) packages+=(clang-16) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

[ "$preset" = lint ] && exit 0
jobs="$(nproc)"
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
