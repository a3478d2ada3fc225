#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their tables. Nothing here asserts a time: the
# numbers are for reading. Usage: ./scripts/bench.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVISTREL_TESTS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
for b in "$dir"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  case "$(basename "$b")" in
    view_bench) (cd "$(mktemp -d)" && XDG_CONFIG_HOME=$PWD xvfb-run -a -s "-screen 0 1280x1024x24" "$OLDPWD/$b") ;;
    *) "$b" --benchmark_min_time=0.05 ;;
  esac
done
