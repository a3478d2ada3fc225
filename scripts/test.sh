#!/usr/bin/env bash
# Sets up, builds and runs every test: the plain build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer. GUI tests run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs=$(nproc)

run_suite() {  # build-dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

echo "== plain build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== benchmarks, run once for their numbers (nothing is asserted)"
./build/bench/vistrel_bench --benchmark_min_time=0.01 --benchmark_counters_tabular=true
echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DVISTREL_SANITIZE=address,undefined -DVISTREL_BENCH=OFF
echo "== ThreadSanitizer: transfer runs"
./scripts/tsan.sh
echo "== Fuzz targets"
# 20 s a target; half that on a machine of one or two cores, to keep the whole run near 20 min.
if [ "$jobs" -ge 4 ]; then fuzz_seconds=20; else fuzz_seconds=10; fi
./scripts/fuzz.sh "$fuzz_seconds"
