#!/usr/bin/env bash
# Builds the transfer-run tests with ThreadSanitizer and runs them: the workers, the display
# thread, the simulated instrument and the working text's lock all meet there, and so do the link
# settings, which the parameter dialogs write while runs read them.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-tsan
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVISTREL_SANITIZE=thread \
  -DVISTREL_TESTS=ON -DVISTREL_BENCH=OFF -DVISTREL_FUZZ=OFF >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target serial_runs_tests usb_tests usb_faults_tests
# The 10 MB download is a test of volume, not of threads (its two minutes are the instrument's
# pace): the plain and ASan suites run it.
for t in serial_runs_tests usb_tests usb_faults_tests; do
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$dir/tests/link/$t" --gtest_filter='-*TenMegabytes*'
done
