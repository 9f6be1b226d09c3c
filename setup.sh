#!/usr/bin/env bash
# Installs everything the project needs on a Debian machine. Idempotent: when every package is
# already present it only checks and returns.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config python3
  libflatbuffers-dev flatbuffers-compiler
  zlib1g-dev
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  libmsgpack-dev
  clang-14 libclang-rt-14-dev lld clang-format
  g++-mingw-w64-x86-64 libz-mingw-w64-dev dpkg-dev
  wine wine64 fonts-wine xvfb xauth xdotool imagemagick
  nsis unzip
  gzip
  chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
