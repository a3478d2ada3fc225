/*
 * Checks the writers that turn comma lists into VXR100 frame streams and the reader that fills
 * PCODE_RECORD tables from raw code frames. Vxr100Value and CodeItem each format a single field.
 * BuildPcodeFrames and BuildCoordFrames join the items of every line, end them with '_', pad with
 * blanks and cut the result into 136-byte frames followed by a five-byte end frame. Items strips
 * the frames again with ReadFrames so the item text can be compared directly, while ParseRawCodes
 * and CountCodeTags work on the raw stream.
 */
#include "formats/Vxr100.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "formats/BlockFrame.h"
#include "formats/Lists.h"

namespace {

using formats::BuildCoordFrames;
using formats::BuildPcodeFrames;

// The result is the concatenated 128-byte payloads, padding blanks included, so expectations are
// resized to a multiple of 128.
std::string Items(const std::string& stream) {
  std::string items;
  EXPECT_TRUE(formats::ReadFrames(stream, items));
  return items;
}

// A value is written as a sign plus at least nine digits of thousandths. Parsing skips a leading
// blank and stops at the first character it cannot use ("1.2x" gives 1.2), and text with no digits
// gives zero. "-0" is written with '+'. An integer part beyond the 64-bit signed range saturates
// at its maximum, and the thousandths are still appended.
TEST(Vxr100Value, Formats) {
  struct Case { const char* field; const char* value; };
  const Case cases[] = {
      {"12.345", "+000012345"},
      {"12.5", "+000012500"},
      {"12", "+000012000"},
      {"-0.5", "-000000500"},
      {"1234567.891", "+1234567891"},
      {"-12.05", "-000012050"},
      {"12.3456", "+000012345"},  // thousandths are cut, not rounded
      {" 3.1", "+000003100"},
      {"+7", "+000007000"},
      {"-0", "+000000000"},
      {"", "+000000000"},
      {"abc", "+000000000"},
      {"1.2x", "+000001200"},
      {"99999999999999999999999999.5", "+9223372036854775807500"},
  };
  for (const Case& c : cases) EXPECT_EQ(formats::Vxr100Value(c.field), c.value) << c.field;
}

// The item is "_:", then the number zero-padded to three bytes, then the code blank-padded to ten.
// Longer fields are kept whole, and an empty number stays empty rather than becoming "000".
TEST(CodeItem, NumberZeroPaddedCodeBlankPadded) {
  struct Case { const char* number; const char* code; std::string item; };
  const Case cases[] = {
      {"1", "A", "_:001A         "},
      {"7", "TREE", "_:007TREE      "},
      {"12", "ROAD", "_:012ROAD      "},
      {"123", "", "_:123          "},
      {"1234", "X", "_:1234X         "},
      {"", "B", "_:B         "},
      {"5", "ABCDEFGHIJKL", "_:005ABCDEFGHIJKL"},
  };
  for (const Case& c : cases) EXPECT_EQ(formats::CodeItem(c.number, c.code), c.item) << c.number;
}

// out starts as "stale" to show it is overwritten, not appended to. 141 bytes is one 136-byte
// frame (STX, 128 payload bytes, four check characters, ETX, CR LF) plus the end frame; the
// payload is 15 item bytes, the '_' end mark and 112 blanks.
TEST(BuildPcodeFrames, OneLineGivesOneFrameAndTheEndFrame) {
  std::string out = "stale";
  formats::Result r = BuildPcodeFrames("1,A\r\n", out);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(out.size(), 141u);
  const std::string expected = "\x02" "_:001A" + std::string(9, ' ') + "_" + std::string(112, ' ') +
                               "0090\x03\r\n" "\x02\x04\x03\r\n";
  EXPECT_EQ(out, expected);
}

// A two-byte code gets eight blanks, so the padding counts bytes. A number that already has three
// digits, such as "003", is kept as it is.
TEST(BuildPcodeFrames, ItemsOfEveryLine) {
  std::string out;
  ASSERT_TRUE(BuildPcodeFrames("7,TREE\r\n12,ROAD\r\n003,\xB5\xE3\r\n", out).ok);
  std::string expected = "_:007TREE      _:012ROAD      _:003\xB5\xE3        _";
  expected.resize(128, ' ');
  EXPECT_EQ(Items(out), expected);
}

// The rejected inputs are empty text, a last line without a comma, a line without a comma and a
// line with two commas; all of them get the same message.
TEST(BuildPcodeFrames, RejectsWhatIsNotACodeList) {
  for (const char* text : {"", "1,A\r\n2B", "1,A\r\n2B\r\n", "1,A,B\r\n"}) {
    std::string out;
    formats::Result r = BuildPcodeFrames(text, out);
    EXPECT_FALSE(r.ok) << text;
    EXPECT_EQ(r.message, "不是有效的100 PCODE格式!") << text;
  }
}

// The name takes ten bytes when it is shorter and is written whole when it is longer. The '_'
// after the last item is the end mark.
TEST(BuildCoordFrames, ItemLayout) {
  struct Case { const char* name; std::string list; std::string items; };
  const Case cases[] = {
      {"plain", "P1,C1,12.345,67.89,-0.5\r\n",
       "_+P1        _ x+000012345_ y+000067890_ z-000000500"},
      {"twelve-character name written whole", "ABCDEFGHIJKL,C,1,2,3\r\n",
       "_+ABCDEFGHIJKL_ x+000001000_ y+000002000_ z+000003000"},
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(BuildCoordFrames(c.list, out).ok) << c.name;
    std::string items = Items(out);
    ASSERT_GE(items.size(), c.items.size()) << c.name;
    EXPECT_EQ(items.substr(0, c.items.size()), c.items) << c.name;
    EXPECT_EQ(items[c.items.size()], '_') << c.name;
  }
}

// Each item is 51 bytes, so three make 153: frame one takes 128, and frame two holds the other 25,
// the '_' at 25 and 102 blanks. Index kFrameSize+129 is the first check character of frame two,
// just past its STX and payload.
TEST(BuildCoordFrames, ThreeLinesGiveTwoFramesAndTheEndFrame) {
  std::string list;
  for (int k = 1; k <= 3; ++k) list += "P" + std::to_string(k) + ",C,1.5,2.5,3.5\r\n";
  std::string out;
  ASSERT_TRUE(BuildCoordFrames(list, out).ok);
  ASSERT_EQ(out.size(), 2 * formats::kFrameSize + 5);
  std::string_view last = std::string_view(out).substr(formats::kFrameSize + 1, 128);
  EXPECT_EQ(last.substr(25, 1), "_");
  EXPECT_EQ(last.substr(26), std::string(102, ' '));
  EXPECT_EQ(out[formats::kFrameSize + 129], '1');
}

// Item texts and frame streams grow as needed: a list whose frames pass 4 MB comes back whole.
TEST(BuildCoordFrames, ListBeyondFourMegabytesOfFrames) {
  // With 51-byte items, 90000 lines need 35860 frames, i.e. 35860*136+5 = 4876965 bytes, which is
  // above 0x400000.
  std::string list;
  const int lines = 90000;  // 90000 items of 51 bytes: about 4.7 MB of frames
  for (int k = 0; k < lines; ++k) list += "P" + std::to_string(k) + ",C,1.5,2.5,3.5\r\n";
  std::string out;
  ASSERT_TRUE(BuildCoordFrames(list, out).ok);
  const size_t itemBytes = static_cast<size_t>(lines) * 51;
  EXPECT_EQ(out.size(), (itemBytes + 127) / 128 * formats::kFrameSize + 5);
  EXPECT_GT(out.size(), 0x400000u);
  std::string items = Items(out);
  EXPECT_EQ(items.substr(itemBytes - 51, 12), "_+P89999    ");
}

// A list saved without a final line end gives the same frames as with it: the last line is sent.
// Blanks, tabs and a DOS end-of-file byte after the last line end are no line and send nothing.
TEST(FrameBuilders, ListsThatHoldTheSameLinesGiveTheSameFrames) {
  struct Case {
    const char* name;
    formats::Result (*build)(std::string_view, std::string&);
    std::string list, sameAs;
  };
  const std::string coords = "P1,TREE,100.000,200.000,10.000\r\nP2,WALL,1,2,3";
  const std::string codes = "1,TREE\r\n2,WALL";
  const Case cases[] = {
      {"coordinates, last line unended", BuildCoordFrames, coords, coords + "\r\n"},
      {"coordinates, CR of a cut line end", BuildCoordFrames, coords + "\r", coords + "\r\n"},
      {"coordinates, blank and tab after the last line", BuildCoordFrames, coords + "\r\n \t", coords + "\r\n"},
      {"coordinates, end-of-file byte", BuildCoordFrames, coords + "\r\n\x1a", coords + "\r\n"},
      {"codes, last line unended", BuildPcodeFrames, codes, codes + "\r\n"},
      {"codes, blanks and end-of-file byte after the last line", BuildPcodeFrames, codes + "\r\n \t\r\x1a", codes + "\r\n"},
  };
  for (const Case& c : cases) {
    std::string frames, expected;
    ASSERT_TRUE(c.build(c.list, frames).ok) << c.name;
    ASSERT_TRUE(c.build(c.sameAs, expected).ok) << c.name;
    EXPECT_EQ(frames, expected) << c.name;
  }
}

// A lone CR is part of its line, as the code list editor reads it: the code holds it, and the
// next line's number is read from that line's start.
TEST(BuildPcodeFrames, LoneCrBelongsToTheCode) {
  // "AB\rX" is a four-byte code and gets six blanks; only CR LF ends a line.
  std::string out;
  ASSERT_TRUE(BuildPcodeFrames("1,AB\rX\r\n2,CD\r\n", out).ok);
  std::string expected = "_:001AB\rX      _:002CD        _";
  expected.resize(128, ' ');
  EXPECT_EQ(Items(out), expected);
}

// Lists that fail the first check get the format message. Lists that pass it and fail later get an
// empty message.
TEST(BuildCoordFrames, Failures) {
  struct Case { const char* name; std::string list; std::string message; };
  const Case cases[] = {
      {"empty", "", "不是有效的ZEPH300格式!"},
      {"not a list", "a,b,c\r\n", "不是有效的ZEPH300格式!"},
      // Five commas then three pass the counter; the second line runs out of separators.
      {"separator missing", "a,b,1,2,3,4\r\nc,d,5,6\r\n", ""},
      {"separator missing on a last line without CR LF", "a,b,1,2,3,4\r\n,,,", ""},
  };
  for (const Case& c : cases) {
    std::string out;
    formats::Result r = BuildCoordFrames(c.list, out);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
  }
}

// The records hold the number and the code exactly as written, padding included and with no
// terminator.
TEST(ParseRawCodes, ReadsBackTheListsFrames) {
  std::string stream;
  ASSERT_TRUE(BuildPcodeFrames("7,TREE\r\n12,ROAD\r\n", stream).ok);
  std::vector<PCODE_RECORD> table(2);
  ASSERT_TRUE(formats::ParseRawCodes(stream, table.data(), 2).ok);
  EXPECT_EQ(std::string(table[0].szNum, 3), "007");
  EXPECT_EQ(std::string(table[0].szCode, 10), "TREE      ");
  EXPECT_EQ(std::string(table[1].szNum, 3), "012");
  EXPECT_EQ(std::string(table[1].szCode, 10), "ROAD      ");
}

// rec is filled with 'k' and must still hold it after each failure, so ParseRawCodes writes
// nothing until every check has passed.
TEST(ParseRawCodes, Failures) {
  std::string good;
  ASSERT_TRUE(BuildPcodeFrames("1,A\r\n", good).ok);
  struct Case { const char* name; std::string text; std::string message; };
  const Case cases[] = {
      {"empty", "", "没有原始编码数据!"},
      {"no STX", good.substr(1), "文件格式不正确!"},
      {"no tag", "\x02" "abc\r\n\x04", "编码头标号错误!"},
      {"no CR LF", "\x02_:001A\x04", "不是有效的原始编码格式!"},
      {"no end frame", good.substr(0, formats::kFrameSize), ""},
      {"tag only in the check characters", "\x02" "ab_:\x03\r\n\x04", ""},
  };
  for (const Case& c : cases) {
    PCODE_RECORD rec;
    std::memset(&rec, 'k', sizeof rec);
    formats::Result r = formats::ParseRawCodes(c.text, &rec, 1);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
    EXPECT_EQ(std::string(rec.szNum, 3), "kkk") << c.name << ": a failure leaves the table";
  }
}

// Fewer tags or bytes than records: the rest stays empty rather than holding stale bytes.
TEST(ParseRawCodes, MissingTagsAndBytesLeaveRecordsEmpty) {
  // Each field is copied at its fixed width from after its tag and cut where the data ends, with
  // NULs after that. The second tag both ends up inside record 0's code and starts record 1, and
  // record 2 has no tag at all.
  const std::string text = "\x02_:001TREE_:02\x04\r\n";
  std::vector<PCODE_RECORD> table(3);
  std::memset(table.data(), 'k', table.size() * sizeof(PCODE_RECORD));
  ASSERT_TRUE(formats::ParseRawCodes(text, table.data(), 3).ok);
  EXPECT_EQ(std::string(table[0].szNum, 3), "001");
  EXPECT_EQ(std::string(table[0].szCode, 10), std::string("TREE_:02\0\0", 10));
  EXPECT_EQ(std::string(table[1].szNum, 3), std::string("02\0", 3));
  EXPECT_EQ(std::string(table[1].szCode, 10), std::string(10, '\0'));
  EXPECT_EQ(std::string(table[2].szNum, 3), std::string(3, '\0'));
  EXPECT_EQ(std::string(table[2].szCode, 10), std::string(10, '\0'));
}

// Only '_' directly followed by ':' counts, and tags found next to each other are all counted.
TEST(CountCodeTags, CountsEveryTag) {
  EXPECT_EQ(formats::CountCodeTags(""), 0);
  EXPECT_EQ(formats::CountCodeTags("_:"), 1);
  EXPECT_EQ(formats::CountCodeTags("_:_:x_:"), 3);
  EXPECT_EQ(formats::CountCodeTags("_ :_"), 0);
}

}  // namespace
