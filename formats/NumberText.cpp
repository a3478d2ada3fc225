#include "formats/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace formats {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether a decimal number text that does not fit a double is too large rather than too small:
// its first significant digit stands at or above the units place, the exponent counted. The
// exponent's sign alone does not tell ("1000...0e-10" overflows, "0.000...01" underflows).
bool TooLarge(std::string_view number) {
  constexpr long long kLimit = 1LL << 40;  // far beyond any double, never overflowing
  const size_t ePos = number.find_first_of("eE");
  long long exponent = 0;
  if (ePos != std::string_view::npos) {
    size_t i = ePos + 1;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    for (; i < number.size() && IsDigit(number[i]); ++i)
      exponent = std::min(exponent * 10 + (number[i] - '0'), kLimit);
    if (negative) exponent = -exponent;
  }
  const std::string_view mantissa = number.substr(0, ePos);
  const size_t point = mantissa.find('.');
  const std::string_view integer = mantissa.substr(0, point);
  long long magnitude;  // power of ten of the first significant digit, before the exponent
  const size_t first = integer.find_first_not_of('0');
  if (first != std::string_view::npos) {
    magnitude = static_cast<long long>(integer.size() - first) - 1;
  } else {
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    const size_t nonZero = fraction.find_first_not_of('0');
    if (nonZero == std::string_view::npos) return false;
    magnitude = -static_cast<long long>(nonZero) - 1;
  }
  return magnitude + exponent >= 0;
}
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
    value = TooLarge(number) ? HUGE_VAL : 0.0;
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
