// The VXR200/250 coordinate and angle converters on any text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/Lists.h"
#include "formats/Vxr200Records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const formats::ConversionResult coord = formats::ConvertVxr200Coord(text);
  if (coord.view && coord.view->empty()) std::abort();
  // An empty input must give neither data nor a view, but a message for the user.
  if (text.empty() && (coord.data || coord.view || coord.message.empty())) std::abort();

  // The angle converter is held to the same two rules as the coordinate converter: no empty view,
  // and a message alone for empty input.
  const formats::ConversionResult angle = formats::ConvertVxr200Angle(text);
  if (angle.view && angle.view->empty()) std::abort();
  if (text.empty() && (angle.data || angle.view || angle.message.empty())) std::abort();
  return 0;
}
