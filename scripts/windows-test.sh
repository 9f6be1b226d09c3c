#!/usr/bin/env bash
# Builds every target for Windows x86-64 with mingw-w64 (the windows preset) and runs the Windows
# test suite with CTest under Wine: one Xvfb display for the whole run (tests open windows), the
# build tree's own Wine prefix (build/windows/wine-prefix, created on first use).
# Usage: scripts/windows-test.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
status=0
# A test fails now and then with "wine client error:0: recvmsg: Connection reset by peer" when
# Debian's Wine server, which ends as soon as no program is left (-p0), ends just as the test
# starts; such a test gets a second run. A failure of the test itself fails both runs.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows --repeat until-pass:2 "$@" ||
  status=$?
# Ends the prefix's Wine server (and the processes it kept) with the display it used.
WINEPREFIX="$PWD/build/windows/wine-prefix" wineserver -k 2>/dev/null || true
exit "$status"
