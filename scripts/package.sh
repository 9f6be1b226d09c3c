#!/usr/bin/env bash
# Builds the packages into build/packages/: installs what is missing, configures and builds the
# bundle of the release preset of each platform asked for, and runs CPack (cmake/packaging.cmake).
#   linux    linux-release:   tavrolin-<version>-linux-x86_64.tar.gz, tavrolin_<version>_amd64.deb
#   windows  windows:         tavrolin-<version>-windows-x64.zip, tavrolin-<version>-windows-x64-setup.exe
# The windows preset's build tree is the one scripts/windows-test.sh tests, so the Windows suite
# runs on what ships.
# Usage: scripts/package.sh [linux|windows|all]   (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-all}" in
  linux) presets=(linux-release) ;;
  windows) presets=(windows) ;;
  all) presets=(linux-release windows) ;;
  *)
    echo "usage: $0 [linux|windows|all]" >&2
    exit 2
    ;;
esac

./setup.sh
if [[ " ${presets[*]} " == *" windows "* ]]; then
  # The Windows build's FlatBuffers: Debian's source package, fetched into build/windows.
  scripts/fetch-flatbuffers-source.sh build/windows
fi
mkdir -p build/packages
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" --target bundle
  # CPack's staging stays in the build tree; only the packages go to build/packages.
  output="build/$preset/packages"
  rm -rf "$output"
  cpack --config "build/$preset/CPackConfig.cmake" -B "$output"
  find "$output" -maxdepth 1 -type f \( -name '*.zip' -o -name '*.exe' -o -name '*.tar.gz' \
    -o -name '*.deb' \) -exec cp {} build/packages/ \; -printf "package: build/packages/%f, %s bytes\n"
done
