#!/usr/bin/env bash
# Sets up, builds and runs every test: the plain build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer. GUI tests run under Xvfb.
# Each build folder gets every option on each run, so that this script and ./scripts/run.sh
# (which builds in build-run) work in either order, any number of times.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs=$(nproc)

run_suite() {  # build-dir, cmake options...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DVISTREL_TESTS=ON -DVISTREL_FUZZ=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # A suite that finds no tests has not run: that is a failure.
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" --timeout 600
}

echo "== the program as ./scripts/run.sh builds it (not started)"
./scripts/build-program.sh
echo "== plain build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVISTREL_SANITIZE= -DVISTREL_BENCH=ON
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
