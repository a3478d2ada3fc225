// Serial runs replayed in virtual time on an in-memory port: the inputs that once broke a
// property of the runs, and a few readable cases of the same kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/replay/RunReplay.h"

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> b) { return std::vector<uint8_t>(b.begin(), b.end()); }

struct Case {
  const char* name;
  std::vector<uint8_t> input;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DownloadReplay : public ::testing::TestWithParam<Case> {};

TEST_P(DownloadReplay, EveryPropertyHolds) {
  const std::vector<uint8_t>& in = GetParam().input;
  EXPECT_EQ(replay::ReplayDownload(in.data(), in.size()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DownloadReplay,
    ::testing::Values(
        // A zero byte in a chunk: the bytes after it were lost from the working text.
        Case{"ZeroByteInAChunk", Bytes({0xd8, 0xff, 0xff, 0xff, 0x00, 0x01, 0x20, 0x96, 0x1f, 0x00})},
        // A command copied the view (still the text from before the run) into the working text
        // before the first line feed; that line feed showed the old text instead of the received.
        Case{"CopyBackBeforeTheFirstLineFeed",
             Bytes({0x11, 0x31, 0x00, 0x00, 0x00, 0x11, 0x31, 0x08, 0x90, 0x0a})},
        // A file opened during a VXR200/250 download replaced the view; the end of the run added
        // only the received tail to it, and the view no longer held what was received.
        Case{"FileOpenedDuringTheDownload",
             Bytes({0x00, 0x20, 0, 0, 0, 0, 0x04, 3, 'a', '\r', '\n', 0x05, 0x04, 2, 'b', 0x03})},
        // VXR100 with the handshake, two frames and the end frame, the counter about to wrap.
        Case{"HandshakeAcrossTheCounterWrap",
             Bytes({0x03, 0x10, 0xf0, 0xff, 0xff, 0xff, 0x04, 0x0a, 0x02, 'f', '0', 0x03, '\r', '\n',
                    0x0c, 0x0f, 0x02, 'f', '1', 0x03, '\r', '\n', 0x02, 0x04, 0x03, '\r', '\n'})},
        // Hang-up after data, a read error, and a copy-back in between.
        Case{"HangUpAfterData", Bytes({0x00, 0xff, 1, 2, 3, 4, 0x04, 0x05, 'a', '\r', '\n', 'b', 0,
                                       0x05, 0x06})},
        Case{"ReadError", Bytes({0x01, 0x20, 0, 0, 0, 0, 0x04, 0x03, 'x', '\r', '\n', 0x03,
                                 0x04, 0x02, 'y', 0x04})}),
    [](const auto& info) { return std::string(info.param.name); });

class UploadReplay : public ::testing::TestWithParam<Case> {};

TEST_P(UploadReplay, EveryPropertyHolds) {
  const std::vector<uint8_t>& in = GetParam().input;
  EXPECT_EQ(replay::ReplayUpload(in.data(), in.size()), "");
}

// copyEvery: a command copies the lagging view back at every copyEvery-th look at the settings.
std::vector<uint8_t> Upload(int worker, int protol, int fail, const std::string& text, const std::string& replies,
                            int copyEvery = 0) {
  std::string in{char(worker + 7 * protol + 28 * copyEvery), 0, char(fail), char(text.size() & 0xff),
                 char(text.size() >> 8)};
  in += text;
  in += replies;
  return std::vector<uint8_t>(in.begin(), in.end());
}

const std::string kCoords = "P1,TREE,100.000,200.000,10.000\r\nP2,,1,2,3\r\n";
const std::string kAcks(8, char(0x81));  // ACK CR LF after each write

INSTANTIATE_TEST_SUITE_P(
    Inputs, UploadReplay,
    ::testing::Values(
        Case{"Vxr100CoordinatesAnswered", Upload(0, 1, 0, kCoords, kAcks)},
        Case{"Vxr100CoordinatesHangUpAfterTheHeader", Upload(0, 1, 202, kCoords, kAcks)},
        // The view kept the frame echoed; the next command copied it over the list set back.
        Case{"CodeFramesNak", Upload(1, 1, 0, "1,TREE\r\n", "\x03\x01\x15\r\n")},
        // Commands copied a view one piece behind into the working text: the next echo went on
        // from there and the piece was lost.
        Case{"CommandsDuringALineUpload", Upload(2, 0, 0, "L1\r\nL2\r\nL3\r\nL4\r\nL5\r\n", "", 2)},
        Case{"CommandsDuringAFrameUpload", Upload(0, 0, 0, kCoords + kCoords + kCoords, "", 3)},
        Case{"AlignLastLineWithoutCrLf", Upload(2, 0, 0, "A\r\nB", "")},
        Case{"CoordinateRecords", Upload(3, 0, 0, kCoords, "")},
        // A bare LF inside the one code field: one record, not two.
        Case{"CodeRecordWithBareLf", Bytes({0x20, 0x00, 0x00, 0x00, 0x0a, 0x44, 0x0a, 0x44})},
        // No frame end at all: nothing goes out and the view keeps its text.
        Case{"RawFramesWithoutAFrameEnd", Bytes({0x21, 0xbb, 0xef, 0xb0, 0x2b, 0x2b})},
        Case{"RawLinesWithZeroBytes", Upload(6, 0, 0, std::string("a\0b\r\nc", 6), "")},
        // A command copied the start text back when it was as long as the echo and ended in the
        // same bytes: the run took it for its own echo and went on from it.
        Case{"StartTextAsLongAsTheEchoWithItsEnd",
             Upload(1, 2, 0, "\x1b\xff\xff\xffT," + std::string(106, '\xd8'), "", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
