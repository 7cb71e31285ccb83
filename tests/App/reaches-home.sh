#!/usr/bin/env bash
# The newcomer's first run, kept true: the built app against a fresh local server
# and a fresh device runs to the home scene within 600 frames, prints the shown
# widget tree of its last frame and exits 0.
#   reaches-home.sh PALQUIN LOCAL-SERVER
set -euo pipefail
app="$1"
server_bin="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
server=""
cleanup() {
  [[ -n "$server" ]] && { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

"$root/scripts/local-cipher" "$(dirname "$app")"
"$server_bin" --port 0 --state "$work/world.json" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 1 100); do
  [[ -s "$work/server.log" ]] && break
  sleep 0.1
done
address="$(head -n 1 "$work/server.log")"
[[ "$address" == http://127.0.0.1:* ]] || { echo "no local server address: $address" >&2; exit 1; }

status=0
XDG_DATA_HOME="$work/device" PALQUIN_SERVER="$address" PALQUIN_API_VERSION=2 \
  "$app" --headless --frames 600 --dump >"$work/app.log" 2>&1 || status=$?
cat "$work/app.log"
[[ $status -eq 0 ]] || { echo "the app exited with $status" >&2; exit 1; }
grep -q '^Canvas "HomeCanvas"' "$work/app.log" || { echo "the home scene was not reached" >&2; exit 1; }
grep -q '^  Image "BottomBar"' "$work/app.log" || { echo "the home page shows no BottomBar" >&2; exit 1; }
# The home tab's game list, with the player's main panel in it (it has its own header).
grep -q '^      Image "GameMenuUI"' "$work/app.log" || { echo "the home page shows no game list" >&2; exit 1; }
grep -q 'Object "MainPanelView-0"' "$work/app.log" || { echo "the game list shows no main panel" >&2; exit 1; }
