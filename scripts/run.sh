#!/usr/bin/env bash
# Sets up, builds and starts the program: ./scripts/run.sh [file]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DVISTREL_TESTS=OFF -DVISTREL_BENCH=OFF >/dev/null
cmake --build build --target vistrel
exec ./build/app/vistrel "$@"
