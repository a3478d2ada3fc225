#include "formats/NumberText.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace formats {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

double ReadLeadingReal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Only a plain decimal number counts: no "inf", "nan" or hexadecimal forms.
  const size_t start = i;
  if (start >= text.size()) return 0.0;
  if (!IsDigit(text[start]) &&
      !(text[start] == '.' && start + 1 < text.size() && IsDigit(text[start + 1])))
    return 0.0;
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value,
                                   std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value unset here; atof gives infinity, or 0 on underflow.
    const std::string_view number(text.data() + start, static_cast<size_t>(end - (text.data() + start)));
    const size_t ePos = number.find_first_of("eE");
    const bool underflow = ePos != std::string_view::npos && ePos + 1 < number.size() && number[ePos + 1] == '-';
    value = underflow ? 0.0 : HUGE_VAL;
  } else if (ec != std::errc()) {
    return 0.0;
  }
  return negative ? -value : value;
}

std::string FormatFixed(double value, int decimals) {
  // The longest "%f" text of a double is about 310 digits plus the decimals; grow if needed.
  std::vector<char> buf(64 + static_cast<size_t>(decimals));
  for (;;) {
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::fixed, decimals);
    if (ec == std::errc()) return std::string(buf.data(), end);
    buf.resize(buf.size() * 2);
  }
}

}  // namespace formats
