#!/usr/bin/env bash
# Installs what is needed, builds the app (release) and the loopback peer, starts the peer with
# a seeded account as a local stand-in for the service, and starts the app pointed at it through
# the engine settings of a demo app root (build/demo). Arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake --preset release >/dev/null
cmake --build --preset release --target tidemar
# The peer is test infrastructure, so it lives in a build of its own with the tests enabled.
cmake -S . -B build/peer -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DTIDEMAR_TESTS=ON -DTIDEMAR_BENCH=OFF >/dev/null
cmake --build build/peer --target tidemar_peer

app=build/release/app/tidemar
peer=build/peer/tests/peer/demo/tidemar_peer
root="${TIDEMAR_DEMO_ROOT:-$PWD/build/demo}"
mkdir -p "$root/tidemar2.0"
log="$root/peer.log"

"$peer" --port "${TIDEMAR_PEER_PORT:-0}" --conf "$root/tidemar2.0/engine.conf" >"$log" 2>&1 &
peer_pid=$!
trap 'kill "$peer_pid" 2>/dev/null || true; wait "$peer_pid" 2>/dev/null || true' EXIT

for _ in $(seq 100); do
  grep -q "log in with" "$log" 2>/dev/null && break
  if ! kill -0 "$peer_pid" 2>/dev/null; then
    cat "$log" >&2
    echo "run: the peer did not start" >&2
    exit 1
  fi
  sleep 0.1
done
cat "$log"

"$app" --root "$root" "$@"
