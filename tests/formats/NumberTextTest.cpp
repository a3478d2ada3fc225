#include "formats/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(NumberText, FormatsLikePrintf) {
  EXPECT_EQ(FormatFixed(48.0, 6), "48.000000");
  EXPECT_EQ(FormatFixed(-3.7, 4), "-3.7000");
  EXPECT_EQ(FormatFixed(500000.123, 3), "500000.123");
  EXPECT_EQ(FormatFixed(1.0005, 3), "1.000");  // 1.0005 is stored just below: round down as printf
  EXPECT_EQ(FormatFixed(1e300, 1).size(), 303u);
}

}  // namespace
