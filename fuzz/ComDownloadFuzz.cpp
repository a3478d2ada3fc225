// Replays the input as a serial download run (see tests/replay/RunReplay.h) and stops at the first
// property that does not hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/replay/RunReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = replay::ReplayDownload(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "replay failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
