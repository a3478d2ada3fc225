// Replays the input as a USB download run on the simulated device (see tests/replay/UsbReplay.h) and
// stops at the first property that does not hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/replay/UsbReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = replay::ReplayUsbDownload(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "replay failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
