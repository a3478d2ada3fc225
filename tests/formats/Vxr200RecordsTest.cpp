/*
 * Checks ConvertVxr200Coord and ConvertVxr200Angle, which find fixed-position records in a text by
 * searching for their four-character tags and write one comma line per record. Pad, PointRecord,
 * StationRecord and AngleRecord build records with blank-padded fields, so each case can state its
 * values and byte positions. The tests fix the order in which records are grouped by tag, how each
 * value window is cut at its first blank, how cut records and tags found inside fields are read,
 * and which of message, view and working text each outcome sets.
 */
#include "formats/Vxr200Records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using formats::ConvertVxr200Angle;
using formats::ConvertVxr200Coord;

// A field of a record: the value left-aligned and blank-padded to its width (longer values are
// kept whole, so a test can also break the layout on purpose).
std::string Pad(const std::string& value, size_t width) {
  // Values longer than width are returned unchanged.
  std::string field = value;
  if (field.size() < width) field.append(width - field.size(), ' ');
  return field;
}

// "08KI"/"08TP": tag, 2 unread, name 14, first 16, second 16, third 16, code 16, CR LF.
std::string PointRecord(const std::string& tag, const std::string& name, const std::string& first,
                        const std::string& second, const std::string& third, const std::string& code) {
  // The bytes are: tag 0-3, unread 4-5, name 6-19, values at 20, 36 and 52, code 68-83, and CR LF
  // at 84-85, 86 bytes in all.
  return tag + "  " + Pad(name, 14) + Pad(first, 16) + Pad(second, 16) + Pad(third, 16) +
         Pad(code, 16) + "\r\n";
}

// "02TP": as a point record with one more field at 68 and the code at 84.
std::string StationRecord(const std::string& name, const std::string& first, const std::string& second,
                          const std::string& third, const std::string& unread, const std::string& code) {
  // The extra field takes 68-83, the code 84-99 and CR LF 100-101, 102 bytes in all.
  return "02TP  " + Pad(name, 14) + Pad(first, 16) + Pad(second, 16) + Pad(third, 16) +
         Pad(unread, 16) + Pad(code, 16) + "\r\n";
}

// "09F1"/"09F2": tag, 16 unread, four values of 16, closing field of 16 (14 read), CR LF.
std::string AngleRecord(const std::string& tag, const std::string& v1, const std::string& v2,
                        const std::string& v3, const std::string& v4, const std::string& closing) {
  // The values start at 20, 36, 52 and 68, and the closing field at 84.
  return tag + Pad("ST1", 16) + Pad(v1, 16) + Pad(v2, 16) + Pad(v3, 16) + Pad(v4, 16) +
         Pad(closing, 16) + "\r\n";
}

// These sizes pin the byte positions that the windows in the other tests rely on.
TEST(Vxr200Coord, RecordLayoutsAreWhatTheHelpersBuild) {
  EXPECT_EQ(PointRecord("08KI", "P", "1", "2", "3", "C").size(), 86u);
  EXPECT_EQ(StationRecord("P", "1", "2", "3", "9", "C").size(), 102u);
  EXPECT_EQ(AngleRecord("09F1", "1", "2", "3", "4", "C").size(), 102u);
}

// Lines come out as all 08KI records, then 02TP, then 08TP, each group in text order, and each
// line is name, code, second, first, third. The header line holds no tag and gives no line. Code
// "0" is written as an empty field, but "0A" is kept.
TEST(Vxr200Coord, GroupsLinesByTagWhateverTheirOrder) {
  const std::string text = "header line\r\n" +
                           PointRecord("08TP", "T1", "100.1", "200.2", "3.3", "TREE") +
                           PointRecord("08KI", "K1", "10.5", "20.5", "1.5", "WALL") +
                           StationRecord("S1", "1.1", "2.2", "3.3", "STATION", "PILLAR") +
                           PointRecord("08KI", "K2", "11", "21", "2", "0A") +
                           PointRecord("08TP", "T2", "101", "201", "4", "0");
  const auto result = ConvertVxr200Coord(text);
  const std::string expected =
      "K1,WALL,20.5,10.5,1.5\r\n"
      "K2,0A,21,11,2\r\n"
      "S1,PILLAR,2.2,1.1,3.3\r\n"
      "T1,TREE,200.2,100.1,3.3\r\n"
      "T2,,201,101,4\r\n";
  ASSERT_TRUE(result.data.has_value());
  EXPECT_EQ(*result.data, expected);
  ASSERT_TRUE(result.view.has_value());
  EXPECT_EQ(*result.view, expected);
  EXPECT_EQ(result.message, "");
}

TEST(Vxr200Coord, ValuesEndBeforeTheFirstBlank) {
  struct Case {
    const char* what;
    std::string record;
    std::string line;
  };
  const Case cases[] = {
      {"name padded with blanks", PointRecord("08KI", "P1", "1", "2", "3", "C"), "P1,C,2,1,3\r\n"},
      {"name window starting with a blank", PointRecord("08KI", " P1", "1", "2", "3", "C"),
       ",C,2,1,3\r\n"},
      {"right-aligned value comes out empty",
       PointRecord("08KI", "P1", "          12.345", "2", "3", "C"), "P1,C,2,,3\r\n"},
      {"value with an inner blank is cut there", PointRecord("08KI", "P1", "1 2", "2", "3", "C"),
       "P1,C,2,1,3\r\n"},
      {"full windows without blanks are taken whole",
       PointRecord("08KI", "ABCDEFGHIJKLMN", "1234567890.12345", "2234567890.12345",
                   "3234567890.12345", "CODE567890123456"),
       "ABCDEFGHIJKLMN,CODE567890123456,2234567890.12345,1234567890.12345,3234567890.12345\r\n"},
      {"code 0 is written as an empty field", PointRecord("08KI", "P1", "1", "2", "3", "0"),
       "P1,,2,1,3\r\n"},
      {"code 00 is not the no-code mark", PointRecord("08KI", "P1", "1", "2", "3", "00"),
       "P1,00,2,1,3\r\n"},
      {"empty code", PointRecord("08KI", "P1", "1", "2", "3", ""), "P1,,2,1,3\r\n"},
      {"GBK name counts bytes", PointRecord("08KI", "\xB5\xE3" "1", "1", "2", "3", "C"),
       "\xB5\xE3" "1,C,2,1,3\r\n"},
      {"02TP takes its code from position 84",
       StationRecord("S1", "1", "2", "3", "NOTCODE", "REALCODE"), "S1,REALCODE,2,1,3\r\n"},
      {"02TP code 0", StationRecord("S1", "1", "2", "3", "X", "0"), "S1,,2,1,3\r\n"},
  };
  for (const Case& c : cases) {
    const auto result = ConvertVxr200Coord(c.record);
    ASSERT_TRUE(result.data.has_value()) << c.what;
    EXPECT_EQ(*result.data, c.line) << c.what;
  }
}

// Even a record whose windows are all blank yields ",,,,", so the field count never changes.
TEST(Vxr200Coord, EveryLineHasFourCommas) {
  const std::string text = PointRecord("08KI", "P1", "1", "2", "3", "0") +
                           PointRecord("08TP", "", "", "", "", "");
  const auto result = ConvertVxr200Coord(text);
  ASSERT_TRUE(result.data.has_value());
  size_t lineStart = 0;
  int lines = 0;
  while (lineStart < result.data->size()) {
    const size_t end = result.data->find("\r\n", lineStart);
    ASSERT_NE(end, std::string::npos);
    const std::string line = result.data->substr(lineStart, end - lineStart);
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 4) << line;
    lineStart = end + 2;
    ++lines;
  }
  EXPECT_EQ(lines, 2);
}

TEST(Vxr200Coord, TagInsideAFieldStartsARecord) {
  // Records are found by plain search: an "08TP" in the name of an "08KI" record is a record
  // of its own, read from there by its fixed positions.
  const std::string record = PointRecord("08KI", "08TPxx", "1", "2", "3", "C");
  // The 08KI record at 0 is written before the 08TP record found at 6, because of the grouping
  // order.
  const auto result = ConvertVxr200Coord(record);
  ASSERT_TRUE(result.data.has_value());
  EXPECT_EQ(*result.data, "08TPxx,C,2,1,3\r\n" ",,,,\r\n");  // its windows hold blanks
}

TEST(Vxr200Coord, NextSearchStartsEightBytesBeforeTheLineEnd) {
  // A tag in the last 8 bytes of a record's line is found, one before them is skipped.
  const std::string record = PointRecord("08KI", "P1", "1", "2", "3", "C");
  std::string inSkipped = record;
  inSkipped.replace(74, 4, "08KI");  // positions 74..77, before the next start (78)
  std::string inSearched = record;
  inSearched.replace(78, 4, "08KI");
  // The record is 86 bytes and the search resumes at 86-8 = 78, so a tag at 74 is inside the
  // skipped bytes.
  const auto skipped = ConvertVxr200Coord(inSkipped);
  const auto searched = ConvertVxr200Coord(inSearched);
  ASSERT_TRUE(skipped.data && searched.data);
  EXPECT_EQ(*skipped.data, "P1,C,2,1,3\r\n");
  // The second record's name window holds the line end, which has no blank.
  EXPECT_EQ(*searched.data, "P1,C,2,1,3\r\n" "\r\n,,,,\r\n");
}

TEST(Vxr200Coord, RecordCutByTheEndOfTheTextIsStillWritten) {
  const std::string full = PointRecord("08KI", "P1", "1.5", "2.5", "3.5", "CODE");
  struct Case {
    size_t length;
    std::string line;
  };
  const Case cases[] = {
      {70, "P1,CO,2.5,1.5,3.5\r\n"},  // code window cut after two bytes
      {54, "P1,,2.5,1.5,3.\r\n"},     // third value cut, code window empty
      {8, "P1,,,,\r\n"},
      {4, ",,,,\r\n"},  // the tag alone
  };
  // A window reaching past the end of the text keeps what is there. At 70 bytes the code window
  // holds only bytes 68-69 ("CO"), and at 54 bytes the third value holds 52-53 ("3.").
  for (const Case& c : cases) {
    const auto result = ConvertVxr200Coord(full.substr(0, c.length));
    ASSERT_TRUE(result.data.has_value()) << c.length;
    EXPECT_EQ(*result.data, c.line) << c.length;
  }
}

TEST(Vxr200Coord, Failures) {
  // Empty text gets the no-data message and neither text is set.
  const auto empty = ConvertVxr200Coord("");
  EXPECT_EQ(empty.message, "没有数据!");
  EXPECT_FALSE(empty.view.has_value());
  EXPECT_FALSE(empty.data.has_value());

  // "08K1" is no tag. With no record found there is a message and no view, but the working text is
  // set to empty.
  const auto none = ConvertVxr200Coord("P1,C1,1,2,3\r\n08K1 not a tag\r\n");
  EXPECT_EQ(none.message, "没有坐标数据!");
  EXPECT_FALSE(none.view.has_value());
  ASSERT_TRUE(none.data.has_value());
  EXPECT_EQ(*none.data, "");
}

// The fields start at 20, 36, 52, 68 and 84. Each value keeps the blank that ends it, e.g. "12.5"
// gives "12.5 ". When the closing field is empty or starts with a blank, the line gets one more
// blank instead of ",closing". At most 14 bytes of the closing field are read.
TEST(Vxr200Angle, ValuesKeepTheBlankThatEndsThem) {
  struct Case {
    const char* what;
    std::string record;
    std::string line;
  };
  const Case cases[] = {
      {"closing field all blanks",
       AngleRecord("09F1", "12.5", "90.1234", "45.0000", "1.600", ""),
       "12.5 ,90.1234 ,45.0000 ,1.600  \r\n"},
      {"closing field C1", AngleRecord("09F1", "12.5", "90.1234", "45.0000", "1.600", "C1"),
       "12.5 ,90.1234 ,45.0000 ,1.600 ,C1 \r\n"},
      {"16 characters without a blank are written whole",
       AngleRecord("09F2", "1234567890123456", "2", "3", "4", ""),
       "1234567890123456,2 ,3 ,4  \r\n"},
      {"a window beginning with a blank gives one blank",
       AngleRecord("09F1", " 7", "2", "3", "4", ""), " ,2 ,3 ,4  \r\n"},
      {"closing field of 14 characters and more",
       AngleRecord("09F1", "1", "2", "3", "4", "ABCDEFGHIJKLMNOP"),
       "1 ,2 ,3 ,4 ,ABCDEFGHIJKLMN\r\n"},
      {"closing field beginning with a blank is no closing field",
       AngleRecord("09F1", "1", "2", "3", "4", " C1"), "1 ,2 ,3 ,4  \r\n"},
  };
  for (const Case& c : cases) {
    const auto result = ConvertVxr200Angle(c.record);
    ASSERT_TRUE(result.data.has_value()) << c.what;
    EXPECT_EQ(*result.data, c.line) << c.what;
    ASSERT_TRUE(result.view.has_value()) << c.what;
    EXPECT_EQ(*result.view, c.line) << c.what;
  }
}

// 09F1 lines come first, in text order, then 09F2 lines, also in text order.
TEST(Vxr200Angle, F1LinesComeBeforeF2Lines) {
  const std::string text = AngleRecord("09F2", "21", "22", "23", "24", "") +
                           AngleRecord("09F1", "11", "12", "13", "14", "X") +
                           AngleRecord("09F2", "31", "32", "33", "34", "Y");
  const auto result = ConvertVxr200Angle(text);
  ASSERT_TRUE(result.data.has_value());
  EXPECT_EQ(*result.data,
            "11 ,12 ,13 ,14 ,X \r\n"
            "21 ,22 ,23 ,24  \r\n"
            "31 ,32 ,33 ,34 ,Y \r\n");
}

TEST(Vxr200Angle, CutRecordAndFailures) {
  const std::string record = AngleRecord("09F1", "1", "2", "3", "4", "C1");
  // Cut at 40 bytes, the first value window is whole, the second holds 36-39 ("2   " gives "2 "),
  // the third is empty, and the missing closing field adds the final blank.
  const auto cut = ConvertVxr200Angle(record.substr(0, 40));
  ASSERT_TRUE(cut.data.has_value());
  EXPECT_EQ(*cut.data, "1 ,2 ,, \r\n");

  const auto empty = ConvertVxr200Angle("");
  EXPECT_EQ(empty.message, "没有数据!");
  EXPECT_FALSE(empty.view.has_value());

  // No record: no message, the view keeps its text, the working text is emptied.
  const auto none = ConvertVxr200Angle(PointRecord("08KI", "P1", "1", "2", "3", "C"));
  EXPECT_EQ(none.message, "");
  EXPECT_FALSE(none.view.has_value());
  ASSERT_TRUE(none.data.has_value());
  EXPECT_EQ(*none.data, "");
}

}  // namespace
