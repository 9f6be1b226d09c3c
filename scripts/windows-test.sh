#!/usr/bin/env bash
# Builds every target for Windows x86-64 with mingw-w64 (the windows preset) and runs the Windows
# test suite with CTest under Wine: one Xvfb display for the whole run (tests open windows), the
# build tree's own Wine prefix (build/windows/wine-prefix, created on first use).
# Usage: scripts/windows-test.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
export WINEPREFIX="$PWD/build/windows/wine-prefix"

# One Wine server and one set of Wine's system processes (services, the desktop) for the whole
# run, instead of a start and a shut-down around every test: that takes the run from minutes to
# under one, and no test starts while the server ends, which lost a test's connection now and
# then ("recvmsg: Connection reset by peer"). The system processes are started by a program of
# their own with no output, so none holds a test's output pipe open after the test ends.
if [ -n "${TAVROLIN_WINDOWS_SUITE_DISPLAY:-}" ] && [ "$TAVROLIN_WINDOWS_SUITE_DISPLAY" = "${DISPLAY:-}" ]; then
  quiet=(cmd /c exit)
  build/windows/wine-run "${quiet[@]}" </dev/null >/dev/null 2>&1 # creates the prefix if needed
  wineserver -w
  wineserver -p </dev/null >/dev/null 2>&1
  build/windows/wine-run "${quiet[@]}" </dev/null >/dev/null 2>&1
  # A process start fails once in a few hundred with "failed to map the shared user data" (an
  # address the Wine loader needs is taken): such a test gets a second run. A failure of the test
  # itself fails both runs.
  exec ctest --preset windows -j "$(nproc)" --repeat until-pass:2 "$@"
fi

./setup.sh
# The Windows build's FlatBuffers: Debian's source package, fetched into the windows preset's
# build tree through a private apt configuration (only the Windows build needs it).
scripts/fetch-flatbuffers-source.sh build/windows
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
trap 'wineserver -k 2>/dev/null || true' EXIT
# The script again, under the suite's own Xvfb display.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash -c 'TAVROLIN_WINDOWS_SUITE_DISPLAY="$DISPLAY" exec "$0" "$@"' "$0" "$@"
