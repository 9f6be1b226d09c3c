#!/usr/bin/env bash
# The main job: installs what is missing, builds the program's bundle and codec_tool (debug
# preset; the build's output goes to build/run-build.log, shown when the build fails) and runs the
# program in example/, whose google-services.json describes a made-up Firebase project. The sample
# application creates the default Firebase app from that file and lists the apps. Then a summary:
# the configuration file used, the apps created, the heartbeat and log files (below
# build/debug/app-data unless XDG_DATA_HOME is set) and the exit code, which the script exits with;
# no summary after --help or --version. Arguments go to the application (--help lists them), e.g.
# scripts/run.sh --send-hex tavrolin.plugins/PrintingPlugin 00
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
./setup.sh

mkdir -p build
build_log="$root/build/run-build.log"
if ! { cmake --preset debug && cmake --build --preset debug -j "$(nproc)" --target bundle codec_tool; } \
  >"$build_log" 2>&1; then
  cat "$build_log"
  echo "run: the build failed (its output is above and in build/run-build.log)" >&2
  exit 1
fi
echo "run: built build/debug/bundle/tavrolin and build/debug/tools/codec_tool" \
  "(build output in build/run-build.log)"

# --help (-h, /?) or --version in an option's place asks for that text alone (app/app_arguments.h):
# then no run summary follows. Values of options are skipped, as the application reads them.
text_only=false
values=0
for argument in "$@"; do
  if ((values > 0)); then
    values=$((values - 1))
    continue
  fi
  case $argument in
    --help | -h | '/?' | --version)
      text_only=true
      break
      ;;
    --send | --send-hex) values=2 ;;
    --stay | --close | --desktop-start) ;;
    --*) values=1 ;;
  esac
done

export XDG_DATA_HOME="${XDG_DATA_HOME:-$root/build/debug/app-data}"
output="$root/build/debug/run-output.txt"
echo "run: build/debug/bundle/tavrolin $* (in example/)"
set +e
(cd example && "$root/build/debug/bundle/tavrolin" "$@") 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
set -e
if $text_only; then
  exit "$status"
fi

echo
echo "summary"
config="$(sed -n 's/^INFO: Options of app .* completed from //p' "$output" | tail -n 1)"
echo "  configuration file: ${config:-none read (options given, or no file completed them)}"
apps="$(sed -n 's/^reply: \[CoreInitializeResponse{name: "\([^"]*\)".*/\1/p' "$output" | paste -sd ' ')"
echo "  apps created: ${apps:-none}"
heartbeats="$XDG_DATA_HOME/firebase-heartbeat"
if compgen -G "$heartbeats/heartbeats-*" >/dev/null; then
  # Each heartbeat file's writers share the lock file "<file>.lock" beside it.
  for file in "$heartbeats"/heartbeats-*; do
    [[ $file == *.lock ]] || echo "  heartbeat file: $file"
  done
  # flatc names its output after the input path up to its last '.', so the copy's path has none.
  echo "    read one: cp FILE /tmp/heartbeat && flatc --json --strict-json --raw-binary -o /tmp" \
    "firebase_app/heartbeat/heartbeat.fbs -- /tmp/heartbeat && cat /tmp/heartbeat.json"
else
  echo "  heartbeat file: none in $heartbeats"
fi
log_file="$XDG_DATA_HOME/Tavrolin/logs/tavrolin.log"
[ -f "$log_file" ] && echo "  log file (runs without a console): $log_file"
echo "  exit code: $status"
exit "$status"
