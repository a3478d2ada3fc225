#!/usr/bin/env bash
# Builds the program alone, as ./scripts/run.sh starts it, in a folder of its own (build-run) with
# every option given, so that no other script's build folder or cached options come into it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVISTREL_TESTS=OFF -DVISTREL_BENCH=OFF -DVISTREL_FUZZ=OFF -DVISTREL_SANITIZE= >/dev/null
cmake --build build-run --target vistrel
