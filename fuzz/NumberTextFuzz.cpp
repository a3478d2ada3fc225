// Reading and printing numbers without the C locale, against the C library in the "C" locale.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/NumberText.h"

namespace {

// The text as atof reads it, for the plain decimal forms ReadLeadingReal accepts.
bool PlainDecimal(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider fdp(data, size);
  const int decimals = fdp.ConsumeIntegralInRange(0, 12);
  const double value = fdp.ConsumeFloatingPoint<double>();
  const std::string text = fdp.ConsumeRemainingBytesAsString();

  // "%.Nf" of any double.
  const std::string formatted = formats::FormatFixed(value, decimals);
  const int n = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  std::vector<char> printed(static_cast<size_t>(n) + 1);
  std::snprintf(printed.data(), printed.size(), "%.*f", decimals, value);
  if (formatted != std::string(printed.data(), static_cast<size_t>(n))) std::abort();

  // atof on the plain decimal forms (a text without NUL, as atof sees it). Results below the
  // normal range may differ: the reader gives 0 for them.
  const std::string number = text.substr(0, text.find('\0'));
  const double read = formats::ReadLeadingReal(number);
  if (PlainDecimal(number)) {
    const double expected = std::strtod(number.c_str(), nullptr);
    if (std::fabs(expected) >= DBL_MIN && read != expected) std::abort();
  }
  return 0;
}
