#!/usr/bin/env bash
# Sets up and builds as needed, then starts the game in a window. Extra arguments go to seawick.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
exec build/release/app/seawick "$@"
