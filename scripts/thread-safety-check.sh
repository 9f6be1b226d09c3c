#!/usr/bin/env bash
# Compiles every source with clang-14 and -Wthread-safety -Werror, so the lock annotations
# (firebase_app/base/thread_annotations.h) are checked against the code. Nothing is run.
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh
cmake --preset thread-safety >/dev/null
cmake --build --preset thread-safety -j "$(nproc)"
echo "thread-safety check: ok"
