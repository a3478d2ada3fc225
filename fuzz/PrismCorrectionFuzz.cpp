// The prism constant correction on any text and any two constants.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/PrismCorrection.h"

// Splits the input into two constants of at most 24 bytes each, then the text to correct, taken in
// that order from one provider.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider fdp(data, size);
  const std::string oldConst = fdp.ConsumeRandomLengthString(24);
  const std::string newConst = fdp.ConsumeRandomLengthString(24);
  const std::string text = fdp.ConsumeRemainingBytesAsString();

  const formats::ConversionResult result = formats::CorrectPrismConstant(text, oldConst, newConst);
  if (!result.data) std::abort();
  // With a view, it must match the work text exactly; without one, the work text must be empty.
  if (result.view) {
    if (*result.view != *result.data) std::abort();
  } else if (!result.data->empty()) {
    std::abort();
  }
  return 0;
}
