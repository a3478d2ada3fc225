// Replays the input as progress steps of a run (see tests/replay/RunReplay.h) and stops at the first
// property that does not hold.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzKit.h"
#include "tests/replay/RunReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::StopOnFailure(replay::ReplayView(data, size));
}
