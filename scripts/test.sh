#!/usr/bin/env bash
# Installs what is needed, builds with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi

cmake --preset test -DTIDEMAR_WERROR=$werror >/dev/null
cmake --build --preset test
ctest --preset test
