// USB runs replayed in virtual time on the simulated device: the inputs that once broke a property
// of the runs, and a few readable cases of the same kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/replay/UsbReplay.h"

namespace {

struct Case {
  const char* name;
  std::string input;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

using namespace std::string_literals;

// A download input: the time-out (in 16 ms), the tick counter at the start, then the steps.
std::string Download(int timeOut16, const std::string& steps) { return char(timeOut16) + "\0\0\0\0"s + steps; }
std::string Packet(const std::string& bytes) { return "\0"s + char(bytes.size()) + bytes; }

class UsbDownloadReplay : public ::testing::TestWithParam<Case> {};

TEST_P(UsbDownloadReplay, EveryPropertyHolds) {
  const std::string& in = GetParam().input;
  EXPECT_EQ(replay::ReplayUsbDownload(reinterpret_cast<const uint8_t*>(in.data()), in.size()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, UsbDownloadReplay,
    ::testing::Values(
        // A command copied the view (as of the last line feed) into the working text after a
        // failed read: the packet since that line feed was lost.
        Case{"CopyBackAfterAFailedRead",
             Download(12, Packet("abc\r\nxy") + Packet("zz") + "\x05"s + Packet("\x03"))},
        // A file opened meanwhile replaced the view; the end added only the last packet to it.
        Case{"FileOpenedDuringTheDownload",
             Download(12, Packet("abc\r\n") + "\x0d"s + Packet("zz\x03"))},
        Case{"EtxAfterAZeroByte", Download(12, Packet("ab\0cd\x03"s))},
        // A packet whose only line feed comes after a zero byte keeps nothing: the view stays the
        // user's until the time-out.
        Case{"LineFeedAfterAZeroByteOfTheFirstPacket", Download(25, Packet("\0\0c\r\n"s))},
        // An ETX after a zero byte of the first packet ends a run that kept nothing: the view
        // stays the user's.
        Case{"EtxAfterAZeroByteOfTheFirstPacket", Download(12, Packet("\0\x03"s))},
        Case{"UnpluggedDuringARead", Download(12, Packet("abc\r\n") + "\x02"s + Packet("lost"))},
        Case{"ReadErrorsUntilTheTimeOut", Download(3, Packet("abc") + "\x01\x01\x01\x01\x01"s + Packet("\x03"))}),
    [](const auto& info) { return std::string(info.param.name); });

class UsbUploadReplay : public ::testing::TestWithParam<Case> {};

TEST_P(UsbUploadReplay, EveryPropertyHolds) {
  const std::string& in = GetParam().input;
  EXPECT_EQ(replay::ReplayUsbUpload(reinterpret_cast<const uint8_t*>(in.data()), in.size()), "");
}

// An upload input: the run (0 coordinates, 1 alignment, 2 codes), the write that fails and the
// write after which the device is pulled out (255: none), then the view's text.
std::string Upload(int kind, int failAt, int unplugAt, const std::string& text) {
  return std::string{char(kind), char(failAt), char(unplugAt), char(text.size() & 0xff), char(text.size() >> 8)} + text;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, UsbUploadReplay,
    ::testing::Values(Case{"Coordinates", Upload(0, 255, 255, "P1,TREE,1,2,3\r\nP2,,4,5,6\r\n")},
                      Case{"CrAsTheLastByteOfAPacket", Upload(1, 255, 255, std::string(63, 'B') + "\r\nC\r\n")},
                      Case{"CodesWriteFails", Upload(2, 1, 255, "TREE,WALL,POST\r\n")},
                      Case{"AlignmentUnplugged", Upload(1, 255, 0, "L1\r\nL2\r\n")},
                      // Commands copied the view, still the list of the start, into the working
                      // text after the second and third packets: the echo went on from the list.
                      Case{"CommandsDuringTheUpload",
                           Upload(0, 255, 255, "P1,A,1,2,3\r\nP2,B,4,5,6\r\nP3,C,7,8,9\r\nP4,D,1,1,1\r\n") +
                               "\x02\x03"},
                      Case{"CommandsBeforeAFailedWrite",
                           Upload(2, 2, 255, "A,B,C,D\r\n") + "\x01\x02"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
