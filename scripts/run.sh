#!/usr/bin/env bash
# Sets up, builds and starts the program: ./scripts/run.sh [file]
# The program starts in the folder the script was called from: a relative file name is found
# there, and the settings file qrv_cfg.ini is kept there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build-program.sh"
exec "$root/build-run/app/vistrel" "$@"
