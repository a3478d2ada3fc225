/*
 * Checks CorrectPrismConstant, which moves each point along its line from the origin so its
 * distance loses the old prism constant and gains the new one. The coordinates are written back
 * with six decimals. The Result carries the corrected text in view and data, plus a message. A
 * line it can't read ends the correction with a message, and that line and all after it are kept
 * as they were.
 */
#include "formats/PrismCorrection.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using formats::CorrectPrismConstant;

TEST(PrismCorrection, CorrectsEachLine) {
  struct Case {
    const char* what;
    std::string text, oldConst, newConst, result;
  };
  // For (30,40,0) the distance is 50, and with old 0 and new 30 it becomes 80, a factor of 1.6
  // that gives 48 and 64. With old 10 and new 0 it is 40, a factor of 0.8. The fifth case shows Z
  // scales too: (0,0,2) with new 5 becomes (0,0,7).
  const Case cases[] = {
      {"distance 50 becomes 80", "P1,C1,30,40,0\r\n", "0", "30",
       "P1,C1,48.000000,64.000000,0.000000\r\n"},
      {"old constant taken off", "P1,C1,30,40,0\r\n", "10", "0",
       "P1,C1,24.000000,32.000000,0.000000\r\n"},
      {"empty edits change nothing", "P1,C1,12.345,-7.5,1\r\n", "", "",
       "P1,C1,12.345000,-7.500000,1.000000\r\n"},
      {"seven-digit coordinates keep their decimals", "A,,3456789.123,500000.123,45.678\r\n", "0",
       "0", "A,,3456789.123000,500000.123000,45.678000\r\n"},
      {"a shorter name after a longer one", "LONGNAME1,C,3,4,0\r\nP2,C,0,0,2\r\n", "0", "5",
       "LONGNAME1,C,6.000000,8.000000,0.000000\r\nP2,C,0.000000,0.000000,7.000000\r\n"},
      {"a point at the origin stays there", "P0,C,0,0,0\r\n", "0", "30",
       "P0,C,0.000000,0.000000,0.000000\r\n"},
      {"constants read as numbers with text after them", "P1,C1,30,40,0\r\n", " 0mm", "30.0 mm",
       "P1,C1,48.000000,64.000000,0.000000\r\n"},
      {"long fields and large values", "NAME-LONGER-THAN-FIFTEEN,CODE-LONGER-THAN-FIFTEEN,-123456789,0,0\r\n",
       "0", "0", "NAME-LONGER-THAN-FIFTEEN,CODE-LONGER-THAN-FIFTEEN,-123456789.000000,0.000000,0.000000\r\n"},
  };
  for (const Case& c : cases) {
    const auto r = CorrectPrismConstant(c.text, c.oldConst, c.newConst);
    ASSERT_TRUE(r.view.has_value()) << c.what;
    EXPECT_EQ(*r.view, c.result) << c.what;
    EXPECT_EQ(r.data.value_or("?"), c.result) << c.what;
    EXPECT_EQ(r.message, "") << c.what;
  }
}

// A list saved without a final line end: its last line is corrected like the others, and comes
// back with its line end. Blanks, tabs and a DOS end-of-file byte after the last line end are no
// line: they stay as the rest, with no message.
TEST(PrismCorrection, HowTheListEndsChangesNoPoint) {
  struct Case {
    const char* what;
    std::string last, after;
  };
  // P1 and P2 corrected with both constants 0, so only their format changes.
  const std::string corrected = "P1,C,3.000000,4.000000,0.000000\r\nP2,C,6.000000,8.000000,0.000000\r\n";
  const Case cases[] = {
      {"last line without CR LF", "P3,C,1,2,3", "P3,C,1.000000,2.000000,3.000000\r\n"},
      {"last line cut short after its CR", "P3,C,1,2,3\r", "P3,C,1.000000,2.000000,3.000000\r\n"},
      {"blank after the last line end", " ", " "},
      {"tab and end-of-file byte", "\t\x1a", "\t\x1a"},
      {"line ends cut short", "\r \n", "\r \n"},
  };
  for (const Case& c : cases) {
    // Only what follows P2 varies, so P1 and P2 must come out the same every time.
    const auto r = CorrectPrismConstant("P1,C,3,4,0\r\nP2,C,6,8,0\r\n" + c.last, "0", "0");
    ASSERT_TRUE(r.view.has_value()) << c.what;
    EXPECT_EQ(*r.view, corrected + c.after) << c.what;
    EXPECT_EQ(r.message, "") << c.what;
  }
}

TEST(PrismCorrection, UnreadableLineStopsAndKeepsTheRest) {
  struct Case {
    const char* what;
    std::string text, result;
  };
  const Case cases[] = {
      {"no comma in the rest", "P1,C,3,4,0\r\nremark\r\nmore\r\n",
       "P1,C,3.000000,4.000000,0.000000\r\nremark\r\nmore\r\n"},
      {"too few commas in the rest", "P1,C,3,4,0\r\nP2,C,1\r\n",
       "P1,C,3.000000,4.000000,0.000000\r\nP2,C,1\r\n"},
      {"too few commas on a last line without its line end", "P1,C,3,4,0\r\nP2,C,1",
       "P1,C,3.000000,4.000000,0.000000\r\nP2,C,1"},
  };
  for (const Case& c : cases) {
    // Both constants are 0, so any change to the kept lines would show; lines from the first
    // unreadable one on are copied unchanged.
    const auto r = CorrectPrismConstant(c.text, "0", "0");
    EXPECT_EQ(r.message, "无效原始数据!") << c.what;
    ASSERT_TRUE(r.view.has_value()) << c.what;
    EXPECT_EQ(*r.view, c.result) << c.what;
  }
}

TEST(PrismCorrection, LineWithFewerFieldsTakesSeparatorsFromTheNext) {
  // The first line has only three commas, so its Z is read across the line end from the next text,
  // and the two come out as one corrected line.
  const auto r = CorrectPrismConstant("P1,C,3,4\r\n,0\r\n", "0", "0");
  ASSERT_TRUE(r.view.has_value());
  EXPECT_EQ(*r.view, "P1,C,3.000000,4.000000,0.000000\r\n");
}

TEST(PrismCorrection, NothingCorrectedLeavesTheView) {
  // With no line corrected there is no view: an unreadable first line gives the message, while an
  // empty text gives none and empty data.
  const auto firstLineBad = CorrectPrismConstant("no commas\r\n", "0", "30");
  EXPECT_FALSE(firstLineBad.view.has_value());
  EXPECT_EQ(firstLineBad.message, "无效原始数据!");

  const auto empty = CorrectPrismConstant("", "0", "30");
  EXPECT_FALSE(empty.view.has_value());
  EXPECT_EQ(empty.message, "");
  EXPECT_EQ(empty.data.value_or("?"), "");
}

}  // namespace
