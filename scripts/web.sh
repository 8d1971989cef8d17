#!/usr/bin/env bash
# The browser build. Installs Debian's emscripten, builds SDL2, SDL2_mixer, Bullet,
# Recast/Detour and SQLite from Debian's own sources once into a cache outside the clone
# (keyed by their package versions), then builds the game into build/web/.
#
#   scripts/web.sh                  build (libraries when the cache lacks them, then the game)
#   scripts/web.sh serve [ADDR]     serve build/web on 127.0.0.1:8765 (or ADDR, e.g. 0.0.0.0:8765)
#   scripts/web.sh test             build, then run the logic suites under node and the browser test
#
# Environment: SEAWICK_WEB_JOBS (default 5), SEAWICK_WEB_CACHE (default ~/.cache/seawick-web).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${SEAWICK_WEB_JOBS:-5}"
cache_root="${SEAWICK_WEB_CACHE:-$HOME/.cache/seawick-web}"
# Debian's node does not search its own module folder, and node 20 rejects the flag
# emcmake passes to it.
export NODE_PATH=/usr/share/nodejs
node_emulator="/usr/bin/node;--no-experimental-fetch"
source_packages=(libsdl2 libsdl2-mixer bullet recastnavigation sqlite3)

as_root() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi; }

install_tools() {
  local missing=()
  command -v emcc >/dev/null || missing+=(emscripten)
  command -v tclsh >/dev/null || missing+=(tcl)
  command -v chromium >/dev/null || missing+=(chromium)
  command -v npm >/dev/null || missing+=(npm)
  command -v dpkg-source >/dev/null || missing+=(dpkg-dev)
  command -v python3 >/dev/null || missing+=(python3)
  [[ -d /usr/src/googletest ]] || missing+=(googletest)
  if ((${#missing[@]})); then
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
  if [[ ! -d web/tests/node_modules/playwright-core ]]; then
    (cd web/tests && npm install --no-audit --no-fund --ignore-scripts)
  fi
}

# A private apt configuration whose only sources are Debian's deb-src lines: fetching
# sources changes nothing on the system.
private_apt() {
  local dir="$1"
  mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -e $f ]] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$dir/sources.list.d/$(basename "$f")"
  done
  # One-line sources as well (older set-ups): each "deb" line as a "deb-src" one.
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$dir/sources.list"
  else
    : >"$dir/sources.list"
  fi
  cat >"$dir/apt.conf" <<EOF
Dir::Etc::SourceList "$dir/sources.list";
Dir::Etc::SourceParts "$dir/sources.list.d";
Dir::State::Lists "$dir/lists";
Dir::Cache "$dir/cache";
EOF
  echo "$dir/apt.conf"
}

# The cache key: the versions of the source packages, of emscripten and of this recipe.
library_key() {
  local recipe
  recipe="$(sed -n '/^build_libraries()/,/^}/p' "$0" | sha256sum | cut -c1-12)"
  {
    for p in libsdl2-dev libsdl2-mixer-dev libbullet-dev librecast-dev libsqlite3-dev emscripten; do
      dpkg-query -W -f='${Package}=${Version}\n' "$p" 2>/dev/null || echo "$p=none"
    done
  } | sha256sum | cut -c1-12 | sed "s/$/-$recipe/"
}

build_libraries() {
  local prefix="$1" work="$1.work"
  rm -rf "$work" && mkdir -p "$work"
  local conf
  conf="$(private_apt "$work/apt")"
  APT_CONFIG="$conf" apt-get update -qq
  (cd "$work" && APT_CONFIG="$conf" apt-get source -qq "${source_packages[@]}")
  local cm=(emcmake cmake -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
            -DCMAKE_CROSSCOMPILING_EMULATOR="$node_emulator" -DBUILD_SHARED_LIBS=OFF)
  local src
  src="$(echo "$work"/libsdl2-2*/)"
  "${cm[@]}" -S "$src" -B "$work/b-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
  cmake --build "$work/b-sdl2" -j "$jobs" --target install >/dev/null
  src="$(echo "$work"/libsdl2-mixer-2*/)"
  "${cm[@]}" -S "$src" -B "$work/b-mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/b-mixer" -j "$jobs" --target install >/dev/null
  src="$(echo "$work"/bullet-3*/)"
  "${cm[@]}" -S "$src" -B "$work/b-bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF >/dev/null
  cmake --build "$work/b-bullet" -j "$jobs" --target install >/dev/null
  src="$(echo "$work"/recastnavigation-*/)"
  "${cm[@]}" -S "$src" -B "$work/b-recast" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF >/dev/null
  cmake --build "$work/b-recast" -j "$jobs" --target install >/dev/null
  # SQLite: the amalgamation, made natively by its own build, compiled into the game.
  src="$(echo "$work"/sqlite3-3*/)"
  (cd "$src" && ./configure >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  mkdir -p "$prefix/sqlite"
  cp "$src/sqlite3.c" "$src/sqlite3.h" "$prefix/sqlite/"
  rm -rf "$work"
}

ensure_libraries() {
  local key
  key="$(library_key)"
  libs="$cache_root/$key"
  if [[ ! -f $libs/.done ]]; then
    echo "== web: building the libraries into $libs =="
    rm -rf "$libs"
    local start=$SECONDS
    build_libraries "$libs"
    touch "$libs/.done"
    echo "== web: libraries built in $((SECONDS - start)) s =="
  fi
}

# The navigation meshes are baked natively (a wasm bake orders its tiles differently): the
# native release build's bake step makes them.
bake_navigation() {
  if [[ ! -f build/release/CMakeCache.txt ]]; then
    cmake --preset release -DSEAWICK_WERROR=ON >/dev/null
  fi
  cmake --build build/release -j "$jobs" --target seawick_baked_navigation >/dev/null
}

# build_game ON|OFF: the game, and with ON the logic suites for node as well.
build_game() {
  bake_navigation
  local start=$SECONDS
  emcmake cmake -S . -B build/web-cmake -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DSEAWICK_WEB_LIBS="$libs" -DSEAWICK_WERROR=ON -DSEAWICK_BUILD_BENCH=OFF -DSEAWICK_BUILD_TESTS="$1" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$node_emulator" >/dev/null
  cmake --build build/web-cmake -j "$jobs"
  rm -rf build/web && mkdir -p build/web
  cp build/web-cmake/app/seawick.{js,wasm,data} build/web/
  cp web/index.html web/manifest.webmanifest web/service_worker.js build/web/
  cp -r web/icons build/web/
  # The service worker's cache is named after this build, so a new build replaces the old files.
  local build_id
  build_id="$(cat build/web/seawick.{js,wasm,data} web/index.html | sha256sum | cut -c1-16)"
  sed -i "s/@BUILD_ID@/$build_id/" build/web/service_worker.js
  echo "== web: game built in $((SECONDS - start)) s =="
}

serve() {
  local addr="${1:-127.0.0.1:8765}"
  exec python3 "$root/web/serve.py" "$root/build/web" "$addr"
}

case "${1:-build}" in
  build)
    install_tools
    ensure_libraries
    build_game OFF
    ;;
  libs)
    install_tools
    ensure_libraries
    echo "$libs"
    ;;
  serve)
    shift
    serve "$@"
    ;;
  test)
    install_tools
    ensure_libraries
    build_game ON
    echo "== web: logic suites under node =="
    ctest --test-dir build/web-cmake -j "$jobs" --timeout 900
    echo "== web: browser test =="
    (cd web/tests && node phone_test.mjs "$root/build/web" "$root/build/web-shots")
    ;;
  *)
    echo "usage: scripts/web.sh [build|libs|serve [ADDR]|test]" >&2
    exit 2
    ;;
esac
