/*
 * Checks that gbk::Decode and gbk::Encode undo each other for any byte string, not just valid
 * text. Valid lead/trail pairs decode to their characters. NUL and any byte that cannot start a
 * pair become the code 0xEF00 plus the byte, and Encode turns that code back into the same raw
 * byte. CutLength is checked to never end inside a pair.
 */
#include "platform/Gbk.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(Gbk, RandomByteStringsRoundTrip) {
  // A fixed seed makes the reported case number replay the same bytes on every run.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> len(0, 64);
  for (int n = 0; n < 20000; ++n) {
    std::string s(len(rng), '\0');
    for (char& c : s) c = static_cast<char>(byte(rng));
    ASSERT_EQ(gbk::Encode(gbk::Decode(s)), s) << "case " << n;
  }
}

TEST(Gbk, EveryPairRoundTrips) {
  // Covers 128 lead values times 255 trail values, starting the trail at 1, so every two-byte
  // string with a high first byte is tried.
  for (int lead = 0x80; lead <= 0xFF; ++lead)
    for (int trail = 1; trail <= 0xFF; ++trail) {
      std::string s{static_cast<char>(lead), static_cast<char>(trail)};
      ASSERT_EQ(gbk::Encode(gbk::Decode(s)), s) << lead << "," << trail;
    }
}

TEST(Gbk, ValidTextDecodesToItsCharacters) {
  struct Case { std::string bytes; std::wstring text; };
  const Case cases[] = {
      {"\xB5\xE3\xC3\xFB", L"点名"},
      {"P1,\xD6\xD0\xCE\xC4,1.5\r\n", L"P1,中文,1.5\r\n"},
      {"\x02\x03\x04\r", L"\x02\x03\x04\r"},
      {"\xA3\xAC", L"，"},  // full-width comma
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gbk::Decode(c.bytes), c.text);
    EXPECT_EQ(gbk::Encode(c.text), c.bytes);
  }
}

TEST(Gbk, NulBecomesAVisibleCharacterAndComesBack) {
  const std::string bytes("A\0B\0", 4);
  std::wstring text = gbk::Decode(bytes);
  ASSERT_EQ(text.size(), 4u);
  // NUL maps to 0xEF00, so the decoded text holds no zero character to end it early.
  EXPECT_EQ(text[1], wchar_t(0xEF00));
  EXPECT_EQ(text.find(L'\0'), std::wstring::npos);
  EXPECT_EQ(gbk::Encode(text), bytes);
}

TEST(Gbk, InvalidBytesStayRaw) {
  // A lone lead byte at the end, a lead followed by a control byte, 0x80 and 0xFF.
  const std::string bytes = "A\x80\xFF\x81\x05\xB5";
  std::wstring text = gbk::Decode(bytes);
  ASSERT_EQ(text.size(), 6u);
  // 0x81 followed by 0x05 is not a pair, so 0x81 becomes 0xEF81 and 0x05 decodes as itself. The
  // final 0xB5 has no trail and becomes 0xEFB5.
  EXPECT_EQ(text[1], wchar_t(0xEF80));
  EXPECT_EQ(text[2], wchar_t(0xEFFF));
  EXPECT_EQ(text[3], wchar_t(0xEF81));
  EXPECT_EQ(text[4], wchar_t(0x05));
  EXPECT_EQ(text[5], wchar_t(0xEFB5));
  EXPECT_EQ(gbk::Encode(text), bytes);
}

TEST(Gbk, Utf8Shorthands) {
  EXPECT_EQ(gbk::FromUtf8("点名为空!"), "\xB5\xE3\xC3\xFB\xCE\xAA\xBF\xD5!");
  EXPECT_EQ(gbk::ToUtf8("\xB5\xE3\xC3\xFB"), "点名");
}

TEST(Gbk, CutNeverSplitsAPair) {
  const std::string two = "\xB5\xE3\xC3\xFB";  // 点名
  EXPECT_EQ(gbk::CutLength(two, 4), 4u);
  // A limit of 3 falls inside the second pair, so the cut backs off to 2. A limit of 1 falls
  // inside the first pair and gives 0.
  EXPECT_EQ(gbk::CutLength(two, 3), 2u);
  EXPECT_EQ(gbk::CutLength(two, 1), 0u);
  EXPECT_EQ(gbk::CutLength("ABCDEFGHIJKLMNOP", 14), 14u);
  // Byte 13 is the lead 0xB5, whose trail would be the fifteenth byte, so the cut stops at 13.
  EXPECT_EQ(gbk::CutLength("ABCDEFGHIJKLM\xB5\xE3", 14), 13u);
  EXPECT_EQ(gbk::CutLength("ABCDEFGHIJKLM\xFF\xE3", 14), 14u);  // 0xFF is no lead byte
}

}  // namespace
