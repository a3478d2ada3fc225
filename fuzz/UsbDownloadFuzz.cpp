// Replays the input as a USB download run on the simulated device (see tests/replay/UsbReplay.h) and
// stops at the first property that does not hold.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzKit.h"
#include "tests/replay/UsbReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::StopOnFailure(replay::ReplayUsbDownload(data, size));
}
