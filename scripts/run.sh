#!/usr/bin/env bash
# The main job: installs what is missing, builds the debug preset and runs the codec tool on an
# example channel message (an app name, a map of options and a flag), printing its value.
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)" --target codec_tool
example='0c 03 07 09 5b 44 45 46 41 55 4c 54 5d 0d 03 07 06 61 70 69 4b 65 79 07 03 6b 65 79 07 05 61 70 70 49 64 07 05 31 3a 32 3a 33 07 09 70 72 6f 6a 65 63 74 49 64 07 04 64 65 6d 6f 01'
echo "message: $example"
echo -n "value:   "
build/debug/tools/codec_tool decode "$example"
