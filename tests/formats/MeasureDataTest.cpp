#include "formats/MeasureData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using formats::ConvertMeasureData;
using formats::UnpackFrameData;

// The item text cut into 136-byte block frames (128 data bytes, block character, checksum, ETX,
// CR LF; the last frame padded with '_' and blanks) and closed by the end frame.
std::string Frames(const std::string& items) {
  std::string out;
  char block = '0';
  for (size_t i = 0; i < items.size(); i += 128) {
    std::string data = items.substr(i, 128);
    if (data.size() < 128) {
      data += '_';
      data.append(128 - data.size(), ' ');
    }
    int v = static_cast<signed char>(block);
    for (char c : data) v ^= static_cast<signed char>(c);
    char checksum[8];
    std::snprintf(checksum, sizeof checksum, "%03d", v);
    out += '\x02' + data + block + std::string(checksum, 3) + "\x03\r\n";
    block = block == '9' ? '0' : static_cast<char>(block + 1);
  }
  return out + "\x02\x04\x03\r\n";
}

std::string Record(const std::string& name, const std::string& values, const std::string& code) {
  return "_+" + name + "_ U" + values + "_*" + code + "_,";
}

TEST(MeasureData, UnpacksTheDataOfEachFrame) {
  const std::string items(300, 'a');
  EXPECT_EQ(UnpackFrameData(Frames(items)), items + "_" + std::string(83, ' '));
  // A last frame full of data keeps all of it: the end frame's ETX drops only its EOT.
  const std::string full(256, 'b');
  EXPECT_EQ(UnpackFrameData(Frames(full)), full);
  // An ETX with fewer than four characters before it drops what there is.
  EXPECT_EQ(UnpackFrameData("\x02" "ab\x03" "cd"), "cd");
}

TEST(MeasureData, TwoRecordsBothComplete) {
  const std::string text = Frames(Record("P1", "+0001234-0005678+0000100", "TREE") +
                                  Record("P2", "-0001234+0000000+0012345", "WALL"));
  const auto result = ConvertMeasureData(text);
  const std::string expected =
      "P1,TREE,-5.678,1.234,0.100\r\n"
      "P2,WALL,0.000,-1.234,12.345\r\n";
  ASSERT_TRUE(result.data.has_value());
  EXPECT_EQ(*result.data, expected);
  ASSERT_TRUE(result.view.has_value());
  EXPECT_EQ(*result.view, expected);
  EXPECT_EQ(result.message, "");
}

TEST(MeasureData, ValuesKeepTheirMillimetres) {
  struct Case {
    std::string values;
    std::string line;
  };
  const Case cases[] = {
      {"+3456789123+500000123-12345678", "P,C,500000.123,3456789.123,-12345.678\r\n"},
      {"+0000000-0000000+1", "P,C,-0.000,0.000,0.001\r\n"},
      {"+12.5e3+7x+", "P,C,0.007,12.500,0.000\r\n"},  // leading number, rest ignored
      {"A123+1+2", "P,C,0.001,123,0.002\r\n"},         // no sign: the text unconverted
  };
  for (const Case& c : cases) {
    const auto result = ConvertMeasureData(Frames(Record("P", c.values, "C")));
    ASSERT_TRUE(result.data.has_value()) << c.values;
    EXPECT_EQ(*result.data, c.line) << c.values;
  }
}

TEST(MeasureData, NameOfThirteenIsAcceptedFourteenIsNot) {
  const std::string thirteen = "ABCDEFGHIJKLM";
  const std::string fourteen = "ABCDEFGHIJKLMN";
  const auto accepted = ConvertMeasureData(Frames(Record(thirteen, "+1+2+3", "C")));
  ASSERT_TRUE(accepted.data.has_value());
  EXPECT_EQ(*accepted.data, thirteen + ",C,0.002,0.001,0.003\r\n");

  // The long name is skipped; the search goes on and finds the next record.
  const auto skipped = ConvertMeasureData(
      Frames(Record(fourteen, "+1+2+3", "C1") + Record("P2", "+4+5+6", "C2")));
  ASSERT_TRUE(skipped.data.has_value());
  EXPECT_EQ(*skipped.data, "P2,C2,0.005,0.004,0.006\r\n");
}

TEST(MeasureData, RecordWithoutItsOwnCodeTakesTheNextOne) {
  const std::string items = "_+P1_ U+1+2+3" + Record("P2", "+4+5+6", "C2");
  const auto result = ConvertMeasureData(Frames(items));
  ASSERT_TRUE(result.data.has_value());
  EXPECT_EQ(*result.data,
            "P1,C2,0.002,0.001,0.003\r\n"
            "P2,C2,0.005,0.004,0.006\r\n");
}

TEST(MeasureData, FullFramesKeepTheLastRecordWhole) {
  // Items of exactly 256 bytes: the last frame has no padding and the last value ends the
  // data; it must keep all its digits and its line end.
  const std::string coded = Record("P1", "+1000+2000+3000", "C1");
  std::string items = coded + std::string(256 - coded.size() - 22, 'x');
  items += "_+P2_ U+4_*C2_,+5+6000";
  ASSERT_EQ(items.size(), 256u);
  const auto result = ConvertMeasureData(Frames(items));
  ASSERT_TRUE(result.data.has_value());
  EXPECT_EQ(*result.data, "P1,C1,2.000,1.000,3.000\r\nP2,C2,0.005,0.004,6.000\r\n");
  EXPECT_EQ(result.view.value_or(""), *result.data);
}

TEST(MeasureData, IncompleteRecordsEndTheConversion) {
  // No code tags after the second record: the view keeps the lines before it.
  const auto noCode = ConvertMeasureData(Frames(Record("P1", "+1+2+3", "C1") + "_+P2_ U+4+5+6"));
  ASSERT_TRUE(noCode.data.has_value());
  ASSERT_TRUE(noCode.view.has_value());
  EXPECT_EQ(*noCode.view, "P1,C1,0.002,0.001,0.003\r\n");

  // A second value with no sign after it: the record is not written.
  const auto twoValues = ConvertMeasureData(Frames(Record("P1", "+1+2", "C1")));
  EXPECT_FALSE(twoValues.view.has_value());

  // No acceptable record: no message, the view keeps its text.
  const auto none = ConvertMeasureData(Frames("_+P1 no value tag"));
  EXPECT_EQ(none.message, "");
  EXPECT_FALSE(none.view.has_value());
  ASSERT_TRUE(none.data.has_value());
  EXPECT_EQ(*none.data, "");
}

TEST(MeasureData, Failures) {
  struct Case {
    std::string text;
    const char* message;
  };
  const std::string framed = Frames(Record("P1", "+1+2+3", "C1"));
  const Case cases[] = {
      {"", "没有数据!"},
      {framed.substr(1), "文件格式不正确!"},
      {Frames("no records here"), "转换失败!"},
      {"\x02_+P1_ U+1+2+3_*C_,\x03", "不是有效的QRV测量数据格式!"},
  };
  for (const Case& c : cases) {
    const auto result = ConvertMeasureData(c.text);
    EXPECT_EQ(result.message, c.message);
    EXPECT_FALSE(result.view.has_value()) << c.message;
    ASSERT_TRUE(result.data.has_value());
    EXPECT_EQ(*result.data, "");
  }
}

TEST(MeasureData, SignSplitByAFrameBoundaryIsNotARecordBeforeUnpacking) {
  // "_+" split across two frames: the check on the raw text finds none.
  std::string items = std::string(127, 'x') + "_+P1_ U+1+2+3_*C_,";
  const auto result = ConvertMeasureData(Frames(items));
  EXPECT_EQ(result.message, "转换失败!");
}

}  // namespace
