#!/usr/bin/env bash
# Static checks: clang-tidy 16 with the tree's .clang-tidy (bugprone, clang-analyzer and
# performance checks) over every source of ours in the release build's compile database.
#   scripts/lint.sh                  every file (engine, game, app, tests, bench)
#   scripts/lint.sh game/battle/     only files whose path from the root starts so (a regular expression)
# Installs clang-tidy-16 through scripts/setup.sh and configures build/release when it has no
# compile database yet (nothing is built). LINT_JOBS sets the parallel runs (default: nproc).
# Prints the findings of each file that has any and exits non-zero when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh lint
[[ -f build/release/compile_commands.json ]] || cmake --preset release -DSEAWICK_WERROR=ON >/dev/null
pattern="^$PWD/${1:-(engine|game|app|tests|bench)/}"
mapfile -t files < <(python3 - "$pattern" <<'EOF'
import json, re, sys
pattern = re.compile(sys.argv[1])
for entry in json.load(open("build/release/compile_commands.json")):
    if pattern.match(entry["file"]):
        print(entry["file"])
EOF
)
((${#files[@]})) || { echo "lint.sh: no source matches $pattern"; exit 2; }
echo "== clang-tidy-16 over ${#files[@]} files =="

# One file: its findings, only when it has any. The database is the GCC build's: clang does
# not know a few of GCC's warning names.
tidy_one() {
  local out
  out="$(clang-tidy-16 -p build/release --quiet --warnings-as-errors='*' --extra-arg=-Wno-unknown-warning-option \
    "$1" 2>&1)" && return 0
  printf '%s\n' "$out" | grep -v '^[0-9]* warnings\? \(and [0-9]* errors\? \)\?generated\.$'
  return 1
}
export -f tidy_one
if printf '%s\n' "${files[@]}" | xargs -P "${LINT_JOBS:-$(nproc)}" -I{} bash -c 'tidy_one "$1"' _ {}; then
  echo "== lint: no findings =="
else
  echo "== lint: findings above =="
  exit 1
fi
