#!/usr/bin/env bash
# Compiles every source with clang-14 and -Wthread-safety -Werror, so the lock annotations
# (base/thread_annotations.h) are checked against the code: the base locks and thread checker
# (base/mutex.h, base/thread_checker.h) that the engine, the Win32 layer and the client layer
# use, and the app core's own Mutex. The build is the tsan preset's, whose ThreadSanitizer run
# (scripts/test.sh tsan) then costs no second compile; nothing is run here.
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$(nproc)"
echo "thread-safety check: ok"
