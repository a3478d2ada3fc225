#include "formats/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using formats::FormatFixed;
using formats::ReadLeadingReal;

TEST(NumberText, ReadsTheLeadingNumberAsAtofDoes) {
  struct Case {
    std::string text;
    double value;
  };
  const Case cases[] = {
      {"123.987", 123.987}, {"  -3.7", -3.7},  {"+45", 45},        {"12.5e3xyz", 12500},
      {".5", 0.5},          {"-.5m", -0.5},    {"7.", 7},          {"1e", 1},
      {"", 0},              {"abc", 0},        {"-", 0},           {".", 0},
      {"inf", 0},           {"nan", 0},        {"0x10", 0},        {"\t\r\n 8", 8},
      {"1e-400", 0},        {"3456789.123", 3456789.123},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadLeadingReal(c.text), c.value) << "[" << c.text << "]";
  EXPECT_TRUE(std::isinf(ReadLeadingReal("1e400")));
}

// Found by fuzzing against atof: a number too small for a double read as infinity when it had
// no negative exponent, and one too large read as 0 when it had.
TEST(NumberText, OutOfRangeNumbersAreTooLargeOrTooSmallByTheirDigits) {
  const std::string zeros(400, '0');
  struct Case {
    std::string text;
    double value;
  };
  const Case cases[] = {
      {"0." + zeros + "1", 0},          {"0." + zeros + "1e+10", 0},
      {"-0." + zeros + "1", 0},         {"1" + zeros + "e-10", HUGE_VAL},
      {"-1" + zeros, -HUGE_VAL},        {"0." + zeros + "1e500", 1e99},
      {"1e99999999999999999999", HUGE_VAL}, {"1e-99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadLeadingReal(c.text), c.value) << "[" << c.text.substr(0, 30) << "...]";
    EXPECT_EQ(ReadLeadingReal(c.text), std::strtod(c.text.c_str(), nullptr));
  }
}

TEST(NumberText, FormatsLikePrintf) {
  EXPECT_EQ(FormatFixed(48.0, 6), "48.000000");
  EXPECT_EQ(FormatFixed(-3.7, 4), "-3.7000");
  EXPECT_EQ(FormatFixed(500000.123, 3), "500000.123");
  EXPECT_EQ(FormatFixed(1.0005, 3), "1.000");  // 1.0005 is stored just below: round down as printf
  EXPECT_EQ(FormatFixed(1e300, 1).size(), 303u);
}

}  // namespace
