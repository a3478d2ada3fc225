#include "formats/Vxr100Convert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/BlockFrame.h"
#include "formats/Lists.h"
#include "formats/Vxr100.h"

namespace {

using formats::ConvertRawCodes;
using formats::ConvertToVxr100;
using formats::ConvertVxr100Coords;

std::string Frames(const std::string& items) {
  std::string stream;
  formats::CutIntoFrames(items, stream);
  return stream;
}

std::string CoordItem(const std::string& name, const char* x, const char* y, const char* z) {
  std::string padded = name;
  padded.resize(10, ' ');
  return "_+" + padded + "_ x" + x + "_ y" + y + "_ z" + z;
}

TEST(ConvertRawCodes, CodeFramesGiveTheCodeList) {
  std::string stream;
  ASSERT_TRUE(formats::BuildPcodeFrames("7,TREE\r\n12,ROAD\r\n", stream).ok);
  std::vector<PCODE_RECORD> table;
  std::string list;
  formats::Result r = ConvertRawCodes(stream, table, list);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(list, "007,TREE      \r\n012,ROAD      \r\n");
  EXPECT_EQ(table.size(), 2u);
}

// With 15-byte items the 18th tag falls on bytes 255/256, across the second frame boundary:
// its '_' ends frame two and its ':' starts frame three. Counted on the raw frames it would be
// missed, and with it every line from the 18th on.
TEST(ConvertRawCodes, KeepsEveryLineWhenATagStraddlesAFrameBoundary) {
  for (int lines : {17, 18, 19, 40, 200}) {
    std::string codeList, expected;
    for (int k = 1; k <= lines; ++k) {
      char line[40];
      std::snprintf(line, sizeof line, "%d,C%d\r\n", k, k);
      codeList += line;
      std::snprintf(line, sizeof line, "%03d,C%-9d\r\n", k, k);
      expected += line;
    }
    std::string stream;
    ASSERT_TRUE(formats::BuildPcodeFrames(codeList, stream).ok);
    if (lines == 18) {
      ASSERT_EQ(formats::CountRawCodeItems(stream), 17) << "the straddling tag";
    }

    std::vector<PCODE_RECORD> table;
    std::string list;
    ASSERT_TRUE(ConvertRawCodes(stream, table, list).ok) << lines;
    EXPECT_EQ(table.size(), static_cast<size_t>(lines));
    EXPECT_EQ(list, expected) << lines;
  }
}

TEST(ConvertRawCodes, Failures) {
  std::string good;
  ASSERT_TRUE(formats::BuildPcodeFrames("1,A\r\n", good).ok);
  struct Case { const char* name; std::string text; std::string message; bool freshTable; };
  const Case cases[] = {
      {"empty", "", "无效原始编码格式!", false},
      {"not raw code data", "001,A\r\n", "无效原始编码格式!", false},
      {"no tag", "\x02" "abc\r\n", "无效原始编码格式!", false},
      {"no end frame", good.substr(0, formats::kFrameSize), "", true},
  };
  for (const Case& c : cases) {
    std::vector<PCODE_RECORD> table(5);
    std::memset(table.data(), 'k', table.size() * sizeof(PCODE_RECORD));
    std::string list = "kept";
    formats::Result r = ConvertRawCodes(c.text, table, list);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
    EXPECT_EQ(list, "kept") << c.name;
    EXPECT_EQ(table.size(), c.freshTable ? 1u : 5u) << c.name;
    if (c.freshTable) {
      EXPECT_EQ(std::string(table[0].szNum, 3), std::string(3, '\0')) << "a fresh table is zero-filled";
      EXPECT_EQ(std::string(table[0].szCode, 10), std::string(10, '\0'));
    }
  }
}

TEST(ConvertVxr100Coords, OneItemGivesNameNameYXZ) {
  std::string list = "stale";
  formats::Result r =
      ConvertVxr100Coords(Frames(CoordItem("P1", "+000012345", "+000067890", "-000000500")), list);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(list, "P1        ,P1        ,67.890,12.345,-0.500\r\n");
}

TEST(ConvertVxr100Coords, ValuesAreReadFromTenBytes) {
  struct Case { const char* value; const char* text; };
  const Case cases[] = {
      {"+1234567891", "123456.789"},  // eleven characters: the first ten count
      {"+000000000", "0.000"},
      {"-000000000", "-0.000"},
      {"+000000001", "0.001"},
      {"-999999999", "-999999.999"},
      {"garbage!!!", "0.000"},
  };
  for (const Case& c : cases) {
    std::string list;
    ASSERT_TRUE(ConvertVxr100Coords(Frames(CoordItem("A", "+000001000", "+000002000", c.value)), list).ok);
    EXPECT_EQ(list, std::string("A         ,A         ,2.000,1.000,") + c.text + "\r\n") << c.value;
  }
}

TEST(ConvertVxr100Coords, ListToFramesAndBackSwapsXAndY) {
  const std::string original = "P1,C1,12.345,67.89,-0.5\r\n\xB5\xE3,C2,-1.5,2,1000.25\r\n";
  std::string frames, list;
  ASSERT_TRUE(ConvertToVxr100(original, frames).ok);
  ASSERT_TRUE(ConvertVxr100Coords(frames, list).ok);
  EXPECT_EQ(list,
            "P1        ,P1        ,67.890,12.345,-0.500\r\n"
            "\xB5\xE3        ,\xB5\xE3        ,2.000,-1.500,1000.250\r\n");
}

TEST(ConvertVxr100Coords, LargeListRoundTrip) {
  std::string original, expected;
  for (int k = 0; k < 5000; ++k) {
    char line[120];
    std::snprintf(line, sizeof line, "N%d,C,%d.%03d,%d.5,-%d.25\r\n", k, k, k % 1000, k * 3, k);
    original += line;
    std::snprintf(line, sizeof line, "N%-9d,N%-9d,%d.500,%d.%03d,%s%d.250\r\n", k, k, k * 3, k,
                  k % 1000, "-", k);
    expected += line;
  }
  std::string frames, list;
  ASSERT_TRUE(ConvertToVxr100(original, frames).ok);
  ASSERT_TRUE(ConvertVxr100Coords(frames, list).ok);
  EXPECT_EQ(list, expected);
}

TEST(ConvertVxr100Coords, ItemWithoutItsTagsEndsTheConversion) {
  const std::string good = CoordItem("A", "+000001000", "+000002000", "+000003000");
  const std::string firstLine = "A         ,A         ,2.000,1.000,3.000\r\n";
  struct Case { const char* name; std::string items; bool ok; std::string list; };
  const Case cases[] = {
      {"second item without x", good + "_+B         _ y+000002000_ z+000003000", true, firstLine},
      {"second item without z", good + "_+B         _ x+000001000_ y+000002000", true, firstLine},
      {"only item without y", "_+B         _ x+000001000_ z+000003000", false, ""},
      {"item text without any item", "no items here", false, ""},
  };
  for (const Case& c : cases) {
    std::string list;
    std::string text = Frames(c.items);
    if (c.items.find("_+") == std::string::npos) text.insert(1, "_+");  // pass the raw check
    formats::Result r = ConvertVxr100Coords(text, list);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_EQ(r.message, "") << c.name;
    EXPECT_EQ(list, c.list) << c.name;
  }
}

TEST(ConvertVxr100Coords, Failures) {
  const std::string frames = Frames(CoordItem("A", "+000001000", "+000002000", "+000003000"));
  struct Case { const char* name; std::string text; std::string message; };
  const Case cases[] = {
      {"empty", "", "没有数据!"},
      {"no STX", frames.substr(1), "文件格式不正确!"},
      {"no item tag", "\x02 abc\r\n\x04", "转换失败!"},
      {"no CR LF", "\x02_+A\x04", "不是有效的QRV坐标格式!"},
      {"no end frame", frames.substr(0, formats::kFrameSize), ""},
  };
  for (const Case& c : cases) {
    std::string list;
    formats::Result r = ConvertVxr100Coords(c.text, list);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
    EXPECT_TRUE(list.empty()) << c.name;
  }
}

TEST(ConvertToVxr100, Cases) {
  std::string frames;
  formats::Result r = ConvertToVxr100("", frames);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "没有数据!");

  r = ConvertToVxr100("not a list", frames);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "不是有效的ZEPH300格式!");

  r = ConvertToVxr100("P1,C1,1,2,3\r\n", frames);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(frames.size(), formats::kFrameSize + 5);
  EXPECT_EQ(frames.substr(1, 53), "_+P1        _ x+000001000_ y+000002000_ z+000003000_ ");
}

TEST(CodeListFromRecords, FieldsEndAtTheirWidthOrANul) {
  PCODE_RECORD recs[2];
  std::memcpy(recs[0].szNum, "007", 3);
  std::memcpy(recs[0].szCode, "TREE      ", 10);
  std::memset(&recs[1], 0, sizeof recs[1]);
  std::memcpy(recs[1].szNum, "1", 1);
  std::memcpy(recs[1].szCode, "AB", 2);
  EXPECT_EQ(formats::CodeListFromRecords(recs, 2), "007,TREE      \r\n1,AB\r\n");
}

}  // namespace
