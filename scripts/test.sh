#!/usr/bin/env bash
# Builds and runs every test: installs what is missing, then configures, builds and runs CTest
# for one preset (default: debug). Usage: scripts/test.sh [debug|release|asan|tsan]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
./setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
