#include "link/UploadRecords.h"

#include "formats/ListLineReader.h"
#include "formats/Lists.h"

namespace vlink {
namespace {

constexpr std::string_view kLineEnd{"\r\n"};

// The next field of a line: up to the next comma, or the rest when there is none. Moves the
// line past the field and its comma.
std::string_view NextField(std::string_view& line) {
  const size_t comma = line.find(',');
  std::string_view field = line.substr(0, comma);
  line.remove_prefix(comma == std::string_view::npos ? line.size() : comma + 1);
  return field;
}

}  // namespace

std::string BuildCoordRecords(std::string_view text) {
  const int n = formats::CountCoordLines(text);
  std::string records;
  formats::ListLineReader reader(text);
  std::string_view line;
  for (int i = 0; i < n && reader.Next(line); ++i) {
    const std::string_view f1 = NextField(line);
    const std::string_view f2 = NextField(line);
    const std::string_view f3 = NextField(line);
    const std::string_view f4 = NextField(line);
    const std::string_view f5 = line;  // the rest of the line, commas and all

    records += "/Dg ";
    records += f4;
    records += ',';
    records += f3;
    records += ',';
    records += f5;
    records += ',';
    records += f1;
    if (!f2.empty()) {
      records += ',';
      records += f2;
    }
    records += kLineEnd;
  }
  return records;
}

std::string BuildCodeRecords(std::string_view text) {
  std::string_view line = text.substr(0, text.find(kLineEnd));
  std::string records;
  while (!line.empty()) {
    const std::string_view field = NextField(line);
    records += "/Dh ";
    records += field;
    records += kLineEnd;
  }
  return records;
}

}  // namespace vlink
