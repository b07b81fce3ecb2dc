#!/usr/bin/env bash
# Installs what is needed, builds with the sanitizers, runs every test (the
# desktop-window tests under a virtual display), then runs each fuzz target for
# a short fixed number of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
python3 scripts/check_layers.py

# Let ccache share compiled objects between checkouts in different folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi

cmake --preset test -DTIDEMAR_WERROR=$werror >/dev/null
cmake --build --preset test
bash scripts/fuzz.sh 20000
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset test
