/*
 * Checks the pure conversions behind the VXR100 commands, each returning a ConversionResult with a
 * message, an optional view text and an optional working text. Code lists go through
 * BuildPcodeFrames and back through ConvertRawCodes, which fills a PCODE_RECORD table and count
 * owned by the caller and may replace them. Coordinate items built by CoordItem are cut into
 * frames and read by ConvertVxr100Coords, while ConvertToVxr100 writes frames from a list, so the
 * round-trip tests pass a list through both directions. Failure cases check that neither text is
 * set, and for the code table whether the caller's table and count are left as they were.
 */
#include "formats/Vxr100Convert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "formats/BlockFrame.h"
#include "formats/Lists.h"
#include "formats/Vxr100.h"

namespace {

using formats::ConvertRawCodes;
using formats::ConvertToVxr100;
using formats::ConvertVxr100Coords;

// Cuts an item string into a frame stream, so a test can state its items in readable form.
std::string Frames(const std::string& items) {
  std::string stream;
  formats::CutIntoFrames(items, stream);
  return stream;
}

// Builds one coordinate item with the name forced to exactly ten bytes: a shorter name is
// blank-padded, and resize cuts a longer one. The values go in verbatim with their sign, e.g. "A"
// gives "_+A         _ x+000001000...".
std::string CoordItem(const std::string& name, const char* x, const char* y, const char* z) {
  std::string padded = name;
  padded.resize(10, ' ');
  return "_+" + padded + "_ x" + x + "_ y" + y + "_ z" + z;
}

// Both texts must hold the list, with each number zero-padded to three bytes and each code
// blank-padded to ten; the table holds the same fields, unterminated, at fixed widths.
TEST(ConvertRawCodes, CodeFramesGiveTheCodeListAndTheTable) {
  std::string stream;
  ASSERT_TRUE(formats::BuildPcodeFrames("7,TREE\r\n12,ROAD\r\n", stream).ok);
  std::unique_ptr<PCODE_RECORD[]> table;
  int count = 0;
  const formats::ConversionResult r = ConvertRawCodes(stream, table, count);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.view.value_or("none"), "007,TREE      \r\n012,ROAD      \r\n");
  EXPECT_EQ(r.data, r.view) << "the list goes into the working text and the view";
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::string(table[1].szNum, 3), "012");
  EXPECT_EQ(std::string(table[1].szCode, 10), "ROAD      ");
}

// With 15-byte items the 18th tag falls on bytes 255/256, across the second frame boundary:
// its '_' ends frame two and its ':' starts frame three. Counted on the raw frames it would be
// missed, and with it every line from the 18th on.
TEST(ConvertRawCodes, KeepsEveryLineWhenATagStraddlesAFrameBoundary) {
  // 18 is the first count whose last tag straddles a boundary, 17 checks the count just before it,
  // and 40 and 200 cross further frame boundaries. Each line k is written as "%03d,C%-9d", e.g.
  // k=7 gives "007,C7        ": three bytes of number and ten of code, so every item is 15 bytes.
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
    // This proves the stream really splits a tag: counting on the raw frames finds 17, yet the
    // conversion below must still report 18.
    if (lines == 18) {
      ASSERT_EQ(formats::CountRawCodeItems(stream), 17) << "the straddling tag";
    }

    std::unique_ptr<PCODE_RECORD[]> table;
    int count = 0;
    const formats::ConversionResult r = ConvertRawCodes(stream, table, count);
    EXPECT_EQ(count, lines);
    EXPECT_EQ(r.view.value_or("none"), expected) << lines;
  }
}

// No failure case sets either text. Only the "no end frame" case gets past the item count and
// gives no message; by then a new table of one record has been allocated.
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
    auto table = std::make_unique<PCODE_RECORD[]>(5);
    // The 'k' bytes and the count of 5 are sentinels, so any write to the old table or count shows
    // up.
    std::memset(table.get(), 'k', 5 * sizeof(PCODE_RECORD));
    // The old address is kept so that a replaced allocation is caught even when the contents
    // happen to match.
    const PCODE_RECORD* const before = table.get();
    int count = 5;
    const formats::ConversionResult r = ConvertRawCodes(c.text, table, count);
    EXPECT_EQ(r.message, c.message) << c.name;
    EXPECT_FALSE(r.view) << c.name;
    EXPECT_FALSE(r.data) << c.name;
    if (c.freshTable) {
      ASSERT_EQ(count, 1) << c.name;
      EXPECT_EQ(std::string(table[0].szNum, 3), std::string(3, '\0')) << "a fresh table is zero-filled";
      EXPECT_EQ(std::string(table[0].szCode, 10), std::string(10, '\0'));
    } else {
      EXPECT_EQ(count, 5) << c.name;
      EXPECT_EQ(table.get(), before) << c.name;
      EXPECT_EQ(table[4].szCode[9], 'k') << c.name;
    }
  }
}

// The name fills both of the first two fields and the values come out in y, x, z order as
// thousandths, e.g. y "+000067890" gives 67.890.
TEST(ConvertVxr100Coords, OneItemGivesNameNameYXZ) {
  const formats::ConversionResult r =
      ConvertVxr100Coords(Frames(CoordItem("P1", "+000012345", "+000067890", "-000000500")));
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.view.value_or("none"), "P1        ,P1        ,67.890,12.345,-0.500\r\n");
  EXPECT_EQ(r.data, r.view) << "the list goes into the working text and the view";
}

// A value is its sign and every digit after it: ten characters up to 999,999.999 m, more beyond
// (seven-digit northings, eastings with a zone number).
TEST(ConvertVxr100Coords, ValuesAreTheSignAndEveryDigitAfterIt) {
  // Each case changes only z, so x and y stay at 1.000 and 2.000. Signed zero keeps its sign
  // ("-0.000"), and a field with no digits reads as 0.000.
  struct Case { const char* value; const char* text; };
  const Case cases[] = {
      {"+3456323509", "3456323.509"},
      {"+38500150698", "38500150.698"},
      {"-1234567891", "-1234567.891"},
      {"+000000000", "0.000"},
      {"-000000000", "-0.000"},
      {"+000000001", "0.001"},
      {"-999999999", "-999999.999"},
      {"garbage!!!", "0.000"},
  };
  for (const Case& c : cases) {
    const formats::ConversionResult r =
        ConvertVxr100Coords(Frames(CoordItem("A", "+000001000", "+000002000", c.value)));
    EXPECT_EQ(r.view.value_or("none"), std::string("A         ,A         ,2.000,1.000,") + c.text + "\r\n")
        << c.value;
  }
}

// The list's third field is written as x and its fourth as y, and reading them back puts y first,
// so the columns come back swapped. The code C1 is replaced by the name, and values are given
// three decimals, e.g. 67.89 becomes 67.890.
TEST(ConvertVxr100Coords, ListToFramesAndBackSwapsXAndY) {
  const std::string original = "P1,C1,12.345,67.89,-0.5\r\n\xB5\xE3,C2,-1.5,2,1000.25\r\n";
  const formats::ConversionResult frames = ConvertToVxr100(original);
  ASSERT_TRUE(frames.view);
  EXPECT_EQ(ConvertVxr100Coords(*frames.view).view.value_or("none"),
            "P1        ,P1        ,67.890,12.345,-0.500\r\n"
            "\xB5\xE3        ,\xB5\xE3        ,2.000,-1.500,1000.250\r\n");
}

// List -> frames -> list gives back every value it was given, also those of 1,000,000 m and more.
TEST(ConvertVxr100Coords, SevenAndEightDigitValuesRoundTrip) {
  // Values such as 38500150.698 need eleven digits after the sign, more than the ten-character
  // form holds.
  const std::string original =
      "P1,C,3456323.509,38500150.698,12.000\r\nP2,C,-1234567.891,999999.999,-1000000.000\r\n";
  const formats::ConversionResult frames = ConvertToVxr100(original);
  ASSERT_TRUE(frames.view);
  EXPECT_EQ(ConvertVxr100Coords(*frames.view).view.value_or("none"),
            "P1        ,P1        ,38500150.698,3456323.509,12.000\r\n"
            "P2        ,P2        ,999999.999,-1234567.891,-1000000.000\r\n");
}

// Line k is "Nk,C,k.mmm,3k.5,-k.25", where mmm is k%1000. For k=7 that is "N7,C,7.007,21.5,-7.25",
// which must come back as "N7        ,N7        ,21.500,7.007,-7.250".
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
  const formats::ConversionResult frames = ConvertToVxr100(original);
  ASSERT_TRUE(frames.view);
  EXPECT_EQ(ConvertVxr100Coords(*frames.view).view.value_or("none"), expected);
}

// A missing x, y or z tag stops the reading without any message. Items read before it are kept;
// when the first item is the one that fails, neither text is set.
TEST(ConvertVxr100Coords, ItemWithoutItsTagsEndsTheConversion) {
  const std::string good = CoordItem("A", "+000001000", "+000002000", "+000003000");
  const std::string firstLine = "A         ,A         ,2.000,1.000,3.000\r\n";
  struct Case { const char* name; std::string items; std::optional<std::string> list; };
  const Case cases[] = {
      {"second item without x", good + "_+B         _ y+000002000_ z+000003000", firstLine},
      {"second item without z", good + "_+B         _ x+000001000_ y+000002000", firstLine},
      {"only item without y", "_+B         _ x+000001000_ z+000003000", std::nullopt},
      {"item text without any item", "no items here", std::nullopt},
  };
  for (const Case& c : cases) {
    std::string text = Frames(c.items);
    // Index 1 is just past the STX that opens the first frame, so the tag lands at the start of
    // the payload.
    if (c.items.find("_+") == std::string::npos) text.insert(1, "_+");  // pass the raw check
    const formats::ConversionResult r = ConvertVxr100Coords(text);
    EXPECT_EQ(r.message, "") << c.name;
    EXPECT_EQ(r.view, c.list) << c.name;
    EXPECT_EQ(r.data, c.list) << c.name;
  }
}

// Each early check has its own message: empty text, a missing STX, no item tag, then no CR LF. A
// stream without its end frame fails silently.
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
    const formats::ConversionResult r = ConvertVxr100Coords(c.text);
    EXPECT_EQ(r.message, c.message) << c.name;
    EXPECT_FALSE(r.view) << c.name;
    EXPECT_FALSE(r.data) << c.name;
  }
}

// The third refused list gets past the first check and fails later without any message.
TEST(ConvertToVxr100, Cases) {
  struct Case { const char* list; std::string message; };
  const Case refused[] = {
      {"", "没有数据!"},
      {"not a list", "不是有效的ZEPH300格式!"},
      {"a,b,c,d,e,f,g\r\nh,i,j\r\n", ""},  // the second line runs out of separators
  };
  for (const Case& c : refused) {
    const formats::ConversionResult r = ConvertToVxr100(c.list);
    EXPECT_EQ(r.message, c.message) << c.list;
    EXPECT_FALSE(r.view) << c.list;
    EXPECT_FALSE(r.data) << c.list;
  }

  const formats::ConversionResult r = ConvertToVxr100("P1,C1,1,2,3\r\n");
  EXPECT_EQ(r.message, "");
  ASSERT_TRUE(r.view);
  EXPECT_EQ(r.data, r.view) << "the frames go into the working text and the view";
  // One frame plus the five-byte end frame. The item is 51 bytes, followed by the '_' end mark and
  // padding blanks.
  EXPECT_EQ(r.view->size(), formats::kFrameSize + 5);
  EXPECT_EQ(r.view->substr(1, 53), "_+P1        _ x+000001000_ y+000002000_ z+000003000_ ");
}

// Each field is read up to its width (3 for the number, 10 for the code) or up to its first NUL;
// recs[1] is zeroed so "1" and "AB" end at a NUL.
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
