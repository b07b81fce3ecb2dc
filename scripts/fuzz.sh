#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed number of
# inputs. Usage: scripts/fuzz.sh [runs]   (default 20000)
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-20000}"
cmake --preset fuzz >/dev/null
# Every target whose name starts with fuzz_ (one per folder under fuzz/).
mapfile -t targets < <(cmake --build --preset fuzz --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\):.*/\1/p' | sort -u)
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "fuzz: no targets" >&2
  exit 1
fi
cmake --build --preset fuzz --target "${targets[@]}"

status=0
for t in "${targets[@]}"; do
  exe="$(find build/fuzz/fuzz -type f -name "$t" -perm -u+x | head -n 1)"
  if [[ -z "$exe" ]]; then
    echo "fuzz: $t was not built" >&2
    status=1
    continue
  fi
  corpus="build/fuzz/corpus/$t"
  mkdir -p "$corpus"
  echo "== $t ($runs inputs)"
  if ! "$exe" -runs="$runs" -max_len=4096 -seed=1 "$corpus" >"build/fuzz/$t.log" 2>&1; then
    echo "fuzz: $t failed; see build/fuzz/$t.log" >&2
    tail -n 30 "build/fuzz/$t.log" >&2
    status=1
  fi
done
exit $status
