#!/usr/bin/env bash
# The Linux tar.gz as a user gets it (made by scripts/package.sh linux): unpacked into a folder of
# its own, its tavrolin runs from another folder holding a copy of example/google-services.json;
# checks exit code 0 and the default app's heartbeat file below $XDG_DATA_HOME.
# Usage: scripts/linux-package-test.sh [packages folder]   (default: build/packages)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=$(realpath -e "${1:-build/packages}")
shopt -s nullglob
archives=("$packages"/tavrolin-*-linux-x86_64.tar.gz)
shopt -u nullglob
if ((${#archives[@]} != 1)); then
  echo "package-test: want one Linux tar.gz in $packages; run scripts/package.sh linux" >&2
  exit 1
fi

work="$PWD/build/package-test-linux"
rm -rf "$work"
mkdir -p "$work/unpacked" "$work/run" "$work/data"
tar -xzf "${archives[0]}" -C "$work/unpacked"
programs=("$work"/unpacked/*/tavrolin)
cp example/google-services.json "$work/run/"
status=0
(cd "$work/run" && XDG_DATA_HOME="$work/data" timeout 60 "${programs[0]}" </dev/null) \
  >"$work/run.log" 2>&1 || status=$?
if ((status != 0)); then
  echo "package-test: tar.gz: tavrolin exit code $status: $(cat "$work/run.log")" >&2
  exit 1
fi
if ! compgen -G "$work/data/firebase-heartbeat/heartbeats-*" >/dev/null; then
  echo "package-test: tar.gz: no heartbeat file after the run: $(cat "$work/run.log")" >&2
  exit 1
fi
echo "package-test: tar.gz: tavrolin exit code 0, heartbeat written; passed"
