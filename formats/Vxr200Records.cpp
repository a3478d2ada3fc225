#include "formats/Vxr200Records.h"

#include <algorithm>

namespace formats {

namespace {

// The bytes of a fixed window of a record, cut at the end of the text (never read beyond it).
std::string_view Window(std::string_view text, size_t start, size_t width) {
  if (start >= text.size()) return {};
  return text.substr(start, std::min(width, text.size() - start));
}

// Point records: the value ends before the first blank, so a window that starts with a blank
// gives an empty value.
std::string_view ValueBeforeBlank(std::string_view window) {
  const size_t blank = window.find(' ');
  return blank == std::string_view::npos ? window : window.substr(0, blank);
}

// Distance-and-angle records: the value runs up to and including the first blank.
std::string_view ValueWithBlank(std::string_view window) {
  const size_t blank = window.find(' ');
  return blank == std::string_view::npos ? window : window.substr(0, blank + 1);
}

struct Pass {
  std::string_view tag;
  size_t nextStart;  // from the found tag to 8 bytes before the end of the record's line
  bool codeAt84;     // "02TP": one more field before the code
};

// The output line of a point record found at `pos`: name, code, second, first, third value.
std::string Vxr200PointLine(std::string_view text, size_t pos, bool codeAt84) {
  const std::string_view name = ValueBeforeBlank(Window(text, pos + 6, 14));
  const std::string_view first = ValueBeforeBlank(Window(text, pos + 20, 16));
  const std::string_view second = ValueBeforeBlank(Window(text, pos + 36, 16));
  const std::string_view third = ValueBeforeBlank(Window(text, pos + 52, 16));
  std::string_view code = ValueBeforeBlank(Window(text, pos + (codeAt84 ? 84 : 68), 16));
  if (code == "0") code = {};  // the instrument's "no code"

  std::string line;
  line.reserve(name.size() + code.size() + first.size() + second.size() + third.size() + 6);
  line.append(name).append(",").append(code).append(",");
  line.append(second).append(",").append(first).append(",").append(third).append("\r\n");
  return line;
}

// The output line of a distance-and-angle record found at `pos`.
std::string Vxr200AngleLine(std::string_view text, size_t pos) {
  std::string line;
  for (size_t k = 0; k < 4; ++k) {
    if (k > 0) line += ',';
    line.append(ValueWithBlank(Window(text, pos + 20 + 16 * k, 16)));
  }
  const std::string_view closing = Window(text, pos + 84, 14);
  if (!closing.empty() && closing.front() != ' ')
    line.append(",").append(ValueWithBlank(closing));
  else
    line += ' ';
  line += "\r\n";
  return line;
}

}  // namespace

ConversionResult ConvertVxr200Coord(std::string_view text) {
  if (text.empty()) return ConversionResult::Refused("没有数据!");
  std::string data;
  const Pass passes[] = {{"08KI", 78, false}, {"02TP", 94, true}, {"08TP", 78, false}};
  for (const Pass& pass : passes) {
    size_t start = 0;
    for (;;) {
      const size_t found = text.find(pass.tag, start);
      if (found == std::string_view::npos) break;
      data += Vxr200PointLine(text, found, pass.codeAt84);
      start = found + pass.nextStart;
    }
  }
  if (data.empty()) {
    // The working text is emptied; the view keeps its text.
    ConversionResult result = ConversionResult::Refused("没有坐标数据!");
    result.data = std::string();
    return result;
  }
  return ConversionResult::Converted(std::move(data));
}

ConversionResult ConvertVxr200Angle(std::string_view text) {
  if (text.empty()) return ConversionResult::Refused("没有数据!");
  std::string data;
  for (std::string_view tag : {std::string_view("09F1"), std::string_view("09F2")}) {
    size_t start = 0;
    for (;;) {
      const size_t found = text.find(tag, start);
      if (found == std::string_view::npos) break;
      data += Vxr200AngleLine(text, found);
      start = found + 94;
    }
  }
  ConversionResult result;
  if (!data.empty()) result.view = data;
  result.data = std::move(data);
  return result;
}

}  // namespace formats
