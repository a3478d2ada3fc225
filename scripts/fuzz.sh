#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan+UBSan) and runs each for a bounded time over its
# seed corpus (fuzz/corpus/<target>, when present). Usage: ./scripts/fuzz.sh [seconds-per-target]
# Findings are written to fuzz-out/<target>/; the script fails if any target finds something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF -DVISTREL_BENCH=OFF \
  -DVISTREL_SANITIZE=address,undefined >/dev/null
cmake --build "$dir" -j "$(nproc)" --target fuzzers
mkdir -p fuzz-out
status=0
pids=()
for f in "$dir"/fuzz/*_fuzz; do
  name=$(basename "$f")
  out="fuzz-out/$name"
  mkdir -p "$out/corpus"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  ( "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$out/" "$out/corpus" "${seeds[@]}" >"$out/log" 2>&1 \
    && echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$out/log" | awk '{print $2}') runs, no finding" \
    || { echo "$name: FINDING (see $out/log)"; tail -30 "$out/log"; exit 1; } ) &
  pids+=($!)
  # at most nproc at a time
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do sleep 1; done
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
