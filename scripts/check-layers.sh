#!/usr/bin/env bash
# Checks that dependencies point down the layers (docs/ARCHITECTURE.md):
#   ids/          includes nothing of ours
#   platform/     (plain part) no wx, nothing of ours above it;  platform/ui/ may add wx and ids/
#   formats/      no wx; only platform/ of ours
#   link/         (protocol part: link/ and link/usb/) no wx; formats/, platform/ and itself
#   link/ui/      wx; link/, ids/, platform/, formats/
#   editing/      (row logic) no wx; formats/, platform/ and itself
#   editing/dialogs/, editing/cells/  wx; everything but app/
#   app/          everything
# No file below app/ in the layers includes from app/. Prints each offending include and fails.
# Usage: scripts/check-layers.sh [source-root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
status=0

# check FOLDER DEPTH FORBIDDEN-REGEX WHY: the sources in FOLDER (DEPTH 1: that folder only, else
# with its subfolders) must have no #include line matching the regex.
check() {
  local folder=$1 depth=$2 forbidden=$3 why=$4
  [ -d "$folder" ] || return 0
  local args=()
  [ "$depth" = 1 ] && args=(-maxdepth 1)
  while IFS= read -r -d '' file; do
    if grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($forbidden)" "$file" >/tmp/layers.$$ 2>/dev/null; then
      while IFS= read -r line; do
        echo "$file:$line  ($why)"
      done </tmp/layers.$$
      status=1
    fi
  done < <(find "$folder" "${args[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
  rm -f /tmp/layers.$$
}

wx='wx/'
check ids       all "$wx|platform/|formats/|link/|editing/|app/" "ids/ is a leaf"
check platform  1   "$wx|formats/|link/|editing/|app/|ids/"      "platform/ is plain and lowest"
check platform/ui all "formats/|link/|editing/|app/"             "platform/ui/ stands on platform/ only"
check formats   all "$wx|link/|editing/|app/|ids/"               "formats/ has no GUI and stands on platform/ only"
check link      1   "$wx|link/ui/|editing/|app/|ids/"            "the protocol part of link/ has no GUI"
check link/usb  all "$wx|link/ui/|editing/|app/|ids/"            "the USB link has no GUI"
check link/ui   all "editing/|app/"                              "link/ui/ stands on link/"
check editing   1   "$wx|editing/dialogs/|editing/cells/|link/|app/|ids/" "the row logic of editing/ has no GUI"
check editing/dialogs all "app/|link/"                           "editing/dialogs/ stands below app/"
check editing/cells   all "app/|link/|formats/"                  "editing/cells/ stands on wx alone"

if [ "$status" -eq 0 ]; then echo "layers: every include points down"; fi
exit $status
