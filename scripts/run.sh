#!/usr/bin/env bash
# Installs what is needed, builds the release configuration and starts the app.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release

app=build/release/app/tidemar
if [[ ! -x "$app" ]]; then
  echo "The build is done, but there is no app yet: nothing to start."
  exit 0
fi
exec "$app" "$@"
