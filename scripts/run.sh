#!/usr/bin/env bash
# Installs what is needed, builds the app (release) and the loopback peer, starts the peer with
# a seeded account as a local stand-in for the service, and starts the app pointed at it through
# the engine settings of a demo app root (build/demo). Arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

# The peer is test infrastructure; TIDEMAR_PEER adds it to the release build without the tests,
# so the app and the peer share one build of the engine.
cmake --preset release -DTIDEMAR_PEER=ON >/dev/null
cmake --build --preset release --target tidemar tidemar_peer

app=build/release/app/tidemar
peer=build/release/tests/peer/demo/tidemar_peer
root="${TIDEMAR_DEMO_ROOT:-$PWD/build/demo}"
mkdir -p "$root/tidemar2.0"
log="$root/peer.log"
rm -f "$log"

# The peer prints to this console and to $log: the account to log in with, and each SMS code
# it "sends" (registration and password recovery need one).
"$peer" --port "${TIDEMAR_PEER_PORT:-0}" --conf "$root/tidemar2.0/engine.conf" --log "$log" &
peer_pid=$!
trap 'kill "$peer_pid" 2>/dev/null || true; wait "$peer_pid" 2>/dev/null || true' EXIT

for _ in $(seq 100); do
  grep -q "log in with" "$log" 2>/dev/null && break
  if ! kill -0 "$peer_pid" 2>/dev/null; then
    echo "run: the peer did not start" >&2
    exit 1
  fi
  sleep 0.1
done

"$app" --root "$root" "$@"
