/*
 * Tests the framing of item text. Each 136-byte frame is STX, 128 data bytes, a block character, a
 * three-character check text and ETX CR LF, and the stream ends with a 5-byte end frame. The
 * pieces are checked singly, then CutIntoFrames for counts, padding and exact bytes, and
 * ReadFrames for the text it gives back.
 */
#include "formats/BlockFrame.h"

#include <gtest/gtest.h>

namespace {

using formats::CutIntoFrames;
using formats::ReadFrames;

const std::string kEnd = "\x02\x04\x03\r\n";

// Data of a frame of the given stream (frame index k).
std::string_view FrameAt(const std::string& stream, size_t k) {
  // Frames lie back to back, so frame k starts at k * kFrameSize.
  return std::string_view(stream).substr(k * formats::kFrameSize, formats::kFrameSize);
}

TEST(CheckText, ThreeCharactersOfThePrintedValue) {
  struct Case { int v; const char* text; };
  // The text is the first three characters of the value printed zero-padded to width 3: -5 gives
  // -05, while -100 and -109 both give -10.
  const Case cases[] = {
      {0, "000"},    {5, "005"},    {127, "127"},  {-1, "-01"},  {-5, "-05"},
      {-99, "-99"},  {-100, "-10"}, {-109, "-10"}, {-115, "-11"}, {-120, "-12"}, {-128, "-12"},
  };
  for (const Case& c : cases) EXPECT_EQ(formats::CheckText(c.v), c.text) << c.v;
}

// 127 blanks XOR to a blank; the block character '0' adds 0x30; one chosen byte sets the rest.
TEST(FrameCheckValue, SignedXorOfDataAndBlockCharacter) {
  struct Case { unsigned char lastByte; int value; const char* text; };
  const Case cases[] = {
      {0x10, 0, "000"},
      {0xEB, -5, "-05"},    // 0x20 ^ 0xEB ^ 0x30 = 0xFB
      {0x9D, -115, "-11"},  // 0x20 ^ 0x9D ^ 0x30 = 0x8D
      {0x90, -128, "-12"},  // 0x80
      {0x6F, 127, "127"},   // 0x7F
  };
  for (const Case& c : cases) {
    std::string data(127, ' ');
    data += static_cast<char>(c.lastByte);
    EXPECT_EQ(formats::FrameCheckValue(data, '0'), c.value) << c.value;

    std::string frame;
    formats::AppendFrame(frame, data, '0');
    ASSERT_EQ(frame.size(), formats::kFrameSize);
    // The check text fills offsets 130 to 132, right after the block character at 129.
    EXPECT_EQ(frame.substr(130, 3), c.text) << c.value;
    EXPECT_EQ(frame.substr(133), "\x03\r\n") << "a long check value never overwrites the ETX";
  }
}

TEST(CutIntoFrames, FrameCountsAndPadding) {
  struct Case {
    size_t length;
    size_t frames;
    size_t dataInLast;  // item bytes in the last frame
  };
  // 128 bytes fill one frame with no room for '_'; a shorter last frame gets '_' then blanks, so
  // 129 gives a second frame of one x, '_' and 126 blanks.
  const Case cases[] = {
      {1, 1, 1}, {15, 1, 15}, {127, 1, 127}, {128, 1, 128}, {129, 2, 1}, {256, 2, 128}, {257, 3, 1},
  };
  for (const Case& c : cases) {
    std::string items(c.length, 'x');
    std::string out;
    CutIntoFrames(items, out);
    ASSERT_EQ(out.size(), c.frames * formats::kFrameSize + kEnd.size()) << c.length;
    EXPECT_EQ(out.substr(out.size() - 5), kEnd) << c.length;
    for (size_t k = 0; k < c.frames; ++k) {
      std::string_view f = FrameAt(out, k);
      EXPECT_EQ(f[0], '\x02');
      // Block characters count '0', '1' and on by frame index.
      EXPECT_EQ(f[129], static_cast<char>('0' + k)) << c.length << " frame " << k;
      EXPECT_EQ(f.substr(133), "\x03\r\n");
    }
    std::string_view last = FrameAt(out, c.frames - 1).substr(1, 128);
    std::string expected(c.dataInLast, 'x');
    if (c.dataInLast < 128) expected += '_';
    expected.resize(128, ' ');
    EXPECT_EQ(last, expected) << c.length;
  }
}

TEST(CutIntoFrames, EleventhFrameCarriesZeroAgain) {
  std::string out;
  // With eleven frames, the block character wraps from '9' back to '0'.
  CutIntoFrames(std::string(11 * 128, 'x'), out);
  ASSERT_EQ(out.size(), 11 * formats::kFrameSize + 5);
  const std::string expected = "01234567890";
  for (size_t k = 0; k < 11; ++k) EXPECT_EQ(FrameAt(out, k)[129], expected[k]) << k;
}

TEST(CutIntoFrames, FrameBytesAreExact) {
  std::string out;
  CutIntoFrames(std::string("_:001A") + std::string(9, ' '), out);
  // XOR: ':' ^ '1' ^ 'A' ^ one blank (121 of them) ^ block character '0' = 0x5A = 90.
  const std::string expected = "\x02" "_:001A" + std::string(9, ' ') + "_" + std::string(112, ' ') +
                               "0090\x03\r\n" + kEnd;
  EXPECT_EQ(out, expected);
}

TEST(ReadFrames, GivesBackTheItemTextWithThePadding) {
  const std::string items = std::string(200, 'a') + "\xB5\xE3" + std::string(60, 'b');
  std::string stream;
  CutIntoFrames(items, stream);
  std::string read;
  ASSERT_TRUE(ReadFrames(stream, read));
  // The padding comes back too: 262 bytes plus '_' fill three frames of 128, and the two high
  // bytes pass through as they are.
  std::string expected = items + "_";
  expected.resize(3 * 128, ' ');
  EXPECT_EQ(read, expected);
}

TEST(ReadFrames, Cases) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    std::string items;
  };
  // A frame's data ends four bytes before ETX, where the block character and check sit, and
  // nothing is taken when fewer are there. The two bytes after ETX are skipped unread, and EOT
  // ends the walk with success. Running out of text fails but keeps what was read.
  const Case cases[] = {
      {"one frame", "\x02" "abc0123\x03\r\n" "\x02\x04\x03\r\n", true, "abc"},
      {"no end frame", "\x02" "abc0123\x03\r\n", false, "abc"},
      {"EOT ends the walk", "\x02" "ab\x04" "cd", true, "ab"},
      {"CR LF after ETX skipped whatever they are", "\x02" "abc0123\x03XY" "d\x04", true, "abcd"},
      {"ETX with fewer than four bytes before it", "\x02" "a\x03\r\n\x04", true, ""},
      {"text ending right after ETX", "\x02" "abc0123\x03", false, "abc"},
      {"empty", "", false, ""},
  };
  for (const Case& c : cases) {
    // items starts non-empty to show that each call replaces it, whether it fails or not.
    std::string items = "stale";
    EXPECT_EQ(ReadFrames(c.text, items), c.ok) << c.name;
    EXPECT_EQ(items, c.items) << c.name;
  }
}

}  // namespace
