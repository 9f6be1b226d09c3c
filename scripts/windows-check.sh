#!/usr/bin/env bash
# Cross-compiles every source of the project for Windows x86-64 with mingw-w64.
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
echo "windows check: ok"
