#!/usr/bin/env bash
# Runs every benchmark program the release build made, then the whole-frame benchmark of the game.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
while IFS= read -r bench; do
  echo "== $bench"
  "$bench" --benchmark_min_time=0.2 || status=1
done < <(find build/release/bench -type f -executable -name 'bench_*' | sort)
if ./build/release/app/vornhal --help | grep -q -- '--bench'; then
  echo "== vornhal --bench"
  ./build/release/app/vornhal --bench --data-dir "$(mktemp -d)" || status=1
fi
exit $status
