#!/usr/bin/env bash
# The shipped game with its network on contacts nothing outside this machine: a start through
# the menus and a series of battles, traced for every connect and datagram. Any address that
# is not the loopback (or a local socket) fails the check, named.
# Usage: network_stays_local.sh SEAWICK_EXECUTABLE
set -euo pipefail
exe="$1"
if ! command -v strace >/dev/null; then
  echo "network_stays_local: strace is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# LeakSanitizer cannot run under a tracer; the sanitizer build's leaks are checked elsewhere.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
run() {
  local name="$1"
  shift
  if ! env -u SEAWICK_NETWORK SDL_AUDIODRIVER=dummy \
    strace -f -qq -e trace=connect,sendto,sendmsg -o "$work/$name.trace" \
    "$exe" --headless --data-dir "$work/$name" "$@" >/dev/null 2>"$work/$name.err"; then
    echo "network_stays_local: the $name run failed:" >&2
    tail -5 "$work/$name.err" >&2
    exit 1
  fi
}
run menu --scene Start --sim-seconds 20
run battles --battles 4 --autopilot --seed 3
# Every traced call that names an internet address; the loopback ones are fine.
outside="$(cat "$work"/*.trace | grep -E 'sin6?_addr|inet_(addr|pton)' |
  grep -vE 'inet_addr\("127\.|inet_pton\(AF_INET6, "::1"|inet_pton\(AF_INET6, "::ffff:127\.' || true)"
calls="$(cat "$work"/*.trace | grep -cE 'sin6?_addr' || true)"
if [ -n "$outside" ]; then
  echo "network_stays_local: the game reached outside this machine:" >&2
  echo "$outside" | head -20 >&2
  exit 1
fi
echo "network_stays_local: $calls network calls traced, all on the loopback"
