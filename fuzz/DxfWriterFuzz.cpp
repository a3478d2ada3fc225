// The DXF writer: from a list, and from a table of arbitrary record bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "formats/DxfWriter.h"
#include "formats/Lists.h"

namespace {

bool IsDrawing(const std::string& dxf) {
  constexpr std::string_view kStart = "  0\r\nSECTION\r\n";
  constexpr std::string_view kEnd = "  0\r\nEOF\r\n";
  return dxf.size() > kStart.size() + kEnd.size() && dxf.compare(0, kStart.size(), kStart) == 0 &&
         dxf.compare(dxf.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::unique_ptr<COORD_RECORD[]> table;
  int count = -1;
  const formats::ConversionResult result = formats::ConvertListToDxf(text, table, count);
  const int lines = formats::CountCoordLines(text);
  if (lines == 0) {
    if (table || count != -1 || result.message.empty()) std::abort();
  } else {
    if (!table || count != lines) std::abort();
    if (result.view && !IsDrawing(*result.view)) std::abort();
  }

  // Records straight from the bytes: fields without a NUL are read to their 15 bytes.
  const size_t n = size / sizeof(COORD_RECORD);
  auto raw = std::make_unique<COORD_RECORD[]>(n);
  if (n > 0) std::memcpy(raw.get(), data, n * sizeof(COORD_RECORD));
  if (!IsDrawing(formats::BuildDxf(raw.get(), static_cast<int>(n)))) std::abort();
  return 0;
}
