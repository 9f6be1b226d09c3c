#!/usr/bin/env bash
# The main job: installs what is missing, builds the program's bundle (debug preset) and runs it
# in example/, whose google-services.json describes a made-up Firebase project. The sample
# application creates the default Firebase app from that file and lists the apps; heartbeat files
# go below build/debug/app-data unless XDG_DATA_HOME is set. Arguments go to the application
# (app/app_arguments.h), e.g. scripts/run.sh --send-hex tavrolin.plugins/PrintingPlugin 00
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
./setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)" --target bundle
export XDG_DATA_HOME="${XDG_DATA_HOME:-$root/build/debug/app-data}"

echo "running build/debug/bundle/tavrolin in example/"
status=0
(cd example && "$root/build/debug/bundle/tavrolin" "$@") || status=$?
echo "exit code: $status"
heartbeats="$XDG_DATA_HOME/firebase-heartbeat"
if compgen -G "$heartbeats/heartbeats-*" >/dev/null; then
  echo "heartbeat files (read one with: flatc --json --raw-binary firebase_app/heartbeat/heartbeat.fbs -- FILE):"
  ls -1 "$heartbeats"/heartbeats-*
else
  echo "no heartbeat file in $heartbeats"
fi
exit "$status"
