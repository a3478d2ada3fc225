// The VXR200/250 upload records built from any text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/Lists.h"
#include "link/UploadRecords.h"

namespace {

size_t CountOf(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t pos = text.find(what); pos != std::string_view::npos; pos = text.find(what, pos + 1))
    ++n;
  return n;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // One record per list line, each ended by CR LF.
  const std::string coords = vlink::BuildCoordRecords(text);
  const int lines = formats::CountCoordLines(text);
  if (CountOf(coords, "\r\n") < static_cast<size_t>(lines)) std::abort();
  if (lines > 0 && CountOf(coords, "/Dg ") < static_cast<size_t>(lines)) std::abort();
  if (lines == 0 && !coords.empty()) std::abort();
  if (!coords.empty() && (coords.compare(0, 4, "/Dg ") != 0 || !EndsWith(coords, "\r\n")))
    std::abort();

  // One record per field of the first line, a comma at its very end giving none.
  const std::string codes = vlink::BuildCodeRecords(text);
  const std::string_view first = text.substr(0, text.find("\r\n"));
  size_t fields = first.empty() ? 0 : CountOf(first, ",") + 1;
  if (!first.empty() && first.back() == ',') --fields;
  if (fields != CountOf(codes, "/Dh ") - CountOf(first, "/Dh ")) std::abort();
  return 0;
}
