#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their tables: converters, frame builders and the
# codec per MB (bytes_per_second), the CPU a download uses while it waits for data, and the text
# view opening and appending 1 MB. Beside each per-MB figure, "x_scan" is its ratio to a plain
# scan of the same bytes in the same run: that column compares across machines. Nothing asserts a
# time: the numbers are for reading.
# Usage: ./scripts/bench.sh [build-dir] [min-time-seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=${1:-build-bench}
case $dir in /*) ;; *) dir=$root/$dir ;; esac  # the view benchmark runs from a folder of its own
min=${2:-0.2}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVISTREL_TESTS=OFF -DVISTREL_BENCH=ON -DVISTREL_FUZZ=OFF -DVISTREL_SANITIZE= >/dev/null
cmake --build "$dir" -j "$(nproc)" --target bench
echo "== headless benchmarks"
"$dir/bench/vistrel_bench" --benchmark_min_time="$min" --benchmark_counters_tabular=true
echo
echo "== text view in the application"
run=$(mktemp -d)
(cd "$run" && XDG_CONFIG_HOME="$run" XDG_RUNTIME_DIR="$run" \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$dir/bench/view_bench")
rm -rf "$run"
