#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 and fuzzes one of them for a while.
# Usage: scripts/fuzz.sh <target> [seconds]   (targets: see fuzz/CMakeLists.txt)
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: scripts/fuzz.sh <target> [seconds]}"
seconds="${2:-60}"
./setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "$target"
work="build/fuzz/corpus-$target"
mkdir -p "$work"
"build/fuzz/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=1024 "$work" "fuzz/corpus/$target"
