// The measurement data converter and the frame unpacking under it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/MeasureData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::string unpacked = formats::UnpackFrameData(text);
  if (unpacked.size() > text.size()) std::abort();

  const formats::ConversionResult result = formats::ConvertMeasureData(text);
  if (!result.data) std::abort();  // the work text is always replaced
  if (result.view) {
    // Only whole lines reach the view.
    const std::string& view = *result.view;
    if (view.size() < 2 || view.compare(view.size() - 2, 2, "\r\n") != 0) std::abort();
    if (result.data->compare(0, view.size(), view) != 0) std::abort();
  }
  return 0;
}
