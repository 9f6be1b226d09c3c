#!/usr/bin/env bash
# Builds the Windows benchmark (bench/windows_messenger_bench.cc: the messenger's round trip
# against the floors of the engine's ways across threads on Windows, and the log file's line) in
# the windows preset and runs it under Wine, in the build tree's prefix, on a private Xvfb display
# unless DISPLAY is set (build/windows/wine-run). One process: every figure and its floor come
# from the same Wine session. The figures go to standard output.
# Usage: scripts/windows-bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh
scripts/fetch-flatbuffers-source.sh build/windows
cmake --preset windows >/dev/null
# The bundle places the compiler's runtime DLLs (build/windows/runtime), which the build's
# programs import.
cmake --build --preset windows -j "$(nproc)" --target windows_messenger_bench bundle
exec build/windows/wine-run build/windows/bench/windows_messenger_bench.exe
