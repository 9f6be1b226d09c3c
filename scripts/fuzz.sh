#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 and fuzzes one of them for a while.
# Usage: scripts/fuzz.sh <target> [seconds]   (targets: see fuzz/CMakeLists.txt)
#
# An input that runs longer than FUZZ_INPUT_TIMEOUT seconds (default 25) is a finding, like a
# crash. Inputs that time out or run longer than FUZZ_SLOW_INPUT seconds (default 5) are copied
# into the target's seed corpus, fuzz/corpus/<target>, named by their SHA-1 as the other seeds
# are, so that every test run replays them from then on; the run ends with libFuzzer's status.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: scripts/fuzz.sh <target> [seconds]}"
seconds="${2:-60}"
input_timeout="${FUZZ_INPUT_TIMEOUT:-25}"
slow_input="${FUZZ_SLOW_INPUT:-5}"
./setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 4 --target "$target"
work="build/fuzz/corpus-$target"
artifacts="build/fuzz/artifacts-$target"
mkdir -p "$work" "$artifacts"
status=0
"build/fuzz/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=1024 \
  -timeout="$input_timeout" -report_slow_units="$slow_input" -artifact_prefix="$artifacts/" \
  "$work" "fuzz/corpus/$target" || status=$?
shopt -s nullglob
for input in "$artifacts"/timeout-* "$artifacts"/slow-unit-*; do
  seed="fuzz/corpus/$target/$(sha1sum "$input" | cut -d' ' -f1)"
  if [[ ! -e "$seed" ]]; then
    cp "$input" "$seed"
    echo "fuzz.sh: slow input kept as seed $seed"
  fi
done
exit "$status"
