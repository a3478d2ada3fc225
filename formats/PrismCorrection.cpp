#include "formats/PrismCorrection.h"

#include <cmath>

#include "formats/ListLineReader.h"
#include "formats/NumberText.h"

namespace formats {

namespace {
constexpr size_t npos = std::string_view::npos;

size_t FindFrom(std::string_view text, std::string_view what, size_t from) {
  return from > text.size() ? npos : text.find(what, from);
}
}  // namespace

ConversionResult CorrectPrismConstant(std::string_view text, std::string_view oldConst,
                                      std::string_view newConst) {
  ConversionResult result;
  const double oldValue = ReadLeadingReal(oldConst);
  const double newValue = ReadLeadingReal(newConst);

  std::string lines;
  size_t pos = 0;
  int corrected = 0;
  for (;;) {
    // No line left: what remains (blanks, a DOS end-of-file byte) stays as it is.
    if (!ListLineReader::LineAt(text, pos)) break;
    // Split the five fields; a line with fewer takes its missing separators from the lines
    // after it, and a separator that cannot be found at all stops the correction.
    const size_t c1 = FindFrom(text, ",", pos);
    const size_t c2 = c1 == npos ? npos : FindFrom(text, ",", c1 + 1);
    const size_t c3 = c2 == npos ? npos : FindFrom(text, ",", c2 + 1);
    const size_t c4 = c3 == npos ? npos : FindFrom(text, ",", c3 + 1);
    const size_t end = c4 == npos ? npos : ListLineReader::LineEnd(text, c4 + 1);
    if (end == npos) {
      result.message = "无效原始数据!";
      break;
    }
    const std::string_view name = text.substr(pos, c1 - pos);
    const std::string_view code = text.substr(c1 + 1, c2 - c1 - 1);
    double x = ReadLeadingReal(text.substr(c2 + 1, c3 - c2 - 1));
    double y = ReadLeadingReal(text.substr(c3 + 1, c4 - c3 - 1));
    double z = ReadLeadingReal(text.substr(c4 + 1, end - c4 - 1));

    const double d = std::sqrt(x * x + y * y + z * z);
    double dPrime = d - oldValue;
    dPrime = dPrime + newValue;
    // A point at the origin has no direction to move along: it stays where it is.
    if (d != 0.0) {
      x = x / d * dPrime;
      y = y / d * dPrime;
      z = z / d * dPrime;
    }

    lines.append(name).append(",").append(code).append(",");
    lines.append(FormatFixed(x, 6)).append(",");
    lines.append(FormatFixed(y, 6)).append(",");
    lines.append(FormatFixed(z, 6)).append("\r\n");
    ++corrected;
    pos = ListLineReader::NextLineStart(text, end);
  }

  if (corrected == 0) {
    // Nothing corrected: the view keeps its text.
    result.data = std::string();
    return result;
  }
  lines.append(text.substr(pos));
  result.SetText(std::move(lines));
  return result;
}

}  // namespace formats
