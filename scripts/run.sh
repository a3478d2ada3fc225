#!/usr/bin/env bash
# Sets up, builds and starts the program: ./scripts/run.sh [file]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build-program.sh
exec ./build-run/app/vistrel "$@"
