#!/usr/bin/env bash
# Installs what is needed, checks the formatting, builds with the sanitizers
# (warnings are errors), runs each fuzz target for a short fixed number of
# inputs, then runs every test (the desktop-window tests under a virtual
# display) and checks that no test wrote into the tree or where it ran.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
python3 scripts/check_layers.py

# Formatting first: it takes seconds and needs no build.
if ! git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 -r clang-format-14 --dry-run -Werror; then
  echo "test: the files above are not formatted; run clang-format-14 -i on them" >&2
  exit 1
fi

# Let ccache share compiled objects between checkouts in different folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake --preset test >/dev/null
cmake --build --preset test
bash scripts/fuzz.sh

# Tests write under a temporary folder, never into the source tree or the
# scratch folder they run in.
scratch=build/test/scratch
find "$scratch" -mindepth 2 -delete
tree_before="$(git status --porcelain --untracked-files=all)"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset test
stray="$(find "$scratch" -mindepth 2)"
if [[ "$(git status --porcelain --untracked-files=all)" != "$tree_before" ]]; then
  stray+=$'\n'"$(git status --porcelain --untracked-files=all)"
fi
if [[ -n "$stray" ]]; then
  echo "test: tests left files where they ran or in the source tree:" >&2
  echo "$stray" >&2
  exit 1
fi
