#!/usr/bin/env bash
# Builds the release preset and runs every benchmark (or those named on the command line).
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
benches=("$@")
if ((${#benches[@]} == 0)); then
  mapfile -t benches < <(find build/release/bench -maxdepth 1 -type f -executable -name '*_bench' -printf '%f\n' | sort)
fi
for b in "${benches[@]}"; do
  echo "== $b"
  "build/release/bench/$b"
done
