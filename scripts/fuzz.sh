#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed number of
# inputs. Usage: scripts/fuzz.sh [runs]   (default: the number in the target's
# fuzz/<name>/runs, else 20000)
set -euo pipefail
cd "$(dirname "$0")/.."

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
  # New inputs go to the build folder; the seeds kept in the repository are only read.
  corpus="build/fuzz/corpus/$t"
  seeds="fuzz/${t#fuzz_}/corpus"
  mkdir -p "$corpus"
  [[ -d "$seeds" ]] || seeds=""
  runs="${1:-$(cat "fuzz/${t#fuzz_}/runs" 2>/dev/null || echo 20000)}"
  # Crash and leak reports go to the build folder too, never into the checkout.
  mkdir -p "build/fuzz/artifacts/$t"
  if ! "$exe" -runs="$runs" -max_len=4096 -seed=1 -artifact_prefix="build/fuzz/artifacts/$t/" \
      "$corpus" $seeds >"build/fuzz/$t.log" 2>&1; then
    echo "fuzz: $t failed; see build/fuzz/$t.log" >&2
    tail -n 30 "build/fuzz/$t.log" >&2
    status=1
  fi
  echo "== $t ($runs inputs): $(grep -o 'cov: [0-9]* ft: [0-9]*' "build/fuzz/$t.log" | tail -n 1)"
done
exit $status
