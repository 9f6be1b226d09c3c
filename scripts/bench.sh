#!/usr/bin/env bash
# Builds the benchmarks in the linux-release preset (the build the Linux packages come from) and
# runs every benchmark, or those named on the command line. With --build-only it builds them and
# runs none (CI: the benchmarks compile on every change, their figures are taken by hand).
# Usage: scripts/bench.sh [--build-only | name_bench ...]
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh
cmake --preset linux-release >/dev/null
cmake --build --preset linux-release -j "$(nproc)" --target benchmarks
if [ "${1:-}" = --build-only ]; then
  echo "bench: built $(find build/linux-release/bench -maxdepth 1 -type f -executable \
    -name '*_bench' | wc -l) benchmarks in build/linux-release/bench"
  exit 0
fi
benches=("$@")
if ((${#benches[@]} == 0)); then
  mapfile -t benches < <(find build/linux-release/bench -maxdepth 1 -type f -executable -name '*_bench' -printf '%f\n' | sort)
fi
for b in "${benches[@]}"; do
  echo "== $b"
  "build/linux-release/bench/$b"
done
