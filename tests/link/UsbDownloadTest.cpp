// The USB download against the simulated device, run as the application runs it.
#include "link/usb/UsbDownload.h"

#include <thread>

#include "platform/Tick.h"
#include "tests/link/UsbTestSupport.h"

namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

const std::string kOpenFailed = "打开USB失败，请先让仪器进入发送或者接收状态，然后打开软件";

class UsbDownloadTest : public UsbRunTest {
 protected:
  void SetUp() override {
    UsbRunTest::SetUp();
    dev = usbsim::AddDevice({});
  }
  const Texts kEndedOnEtx{vlink::kPromptUsbDownload, vlink::kMsgReceived};
  const Texts kTimedOut{vlink::kPromptUsbDownload, vlink::kMsgTimeOut};
};

TEST(UsbDownloadTexts, PromptHasTheFullWidthComma) {
  EXPECT_STREQ(vlink::kPromptUsbDownload, "请先在全站仪上回车，并等待初始化usb完成后，然后在pc上回车!");
}

TEST_F(UsbDownloadTest, EtxInTheFirstPacketEndsItWithTheWholePacket) {
  view.Preset("old text");
  const std::string packet = "P1,1,2\r\nP2\x03" "after";
  usbsim::QueueRead(dev, packet);
  usbsim::QueueRead(dev, "never read");
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 1);
  EXPECT_EQ(prompter.Messages(), kEndedOnEtx);
  EXPECT_EQ(Data(), packet);
  EXPECT_EQ(view.Text(), packet);
  EXPECT_EQ(view.Caret(), packet.size());
  EXPECT_EQ(usbsim::ReadCount(dev), 1);
  EXPECT_FALSE(usb->IsOpen());  // closed after the ETX
  EXPECT_EQ(transferDone, 1);
  ExpectViewUnlocked();
}

TEST_F(UsbDownloadTest, LfRefreshesTheViewAndATextWithoutLfWaitsForTheEnd) {
  usbsim::QueueRead(dev, "L1\r\n");
  usbsim::QueueRead(dev, "L2");
  usbsim::QueueRead(dev, "");  // a read of no bytes is a success
  usbsim::QueueRead(dev, "\x03");
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 1);
  // Refreshed at the LF, the rest only at the end.
  EXPECT_EQ(view.History(), (Texts{"L1\r\n", "L1\r\nL2\x03"}));
  EXPECT_EQ(Data(), "L1\r\nL2\x03");
}

TEST_F(UsbDownloadTest, BytesAfterAZeroAreDroppedButAnEtxThereStillEndsIt) {
  usbsim::QueueRead(dev, "ab\0cd\x03"s);
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 1);
  EXPECT_EQ(prompter.Messages(), kEndedOnEtx);
  EXPECT_EQ(Data(), "ab");
}

TEST_F(UsbDownloadTest, SilenceEndsItAfterTheTimeOutWithEveryByteKept) {
  revTimeOut = 300;
  usbsim::SetReadWaitMs(20);
  usbsim::QueueRead(dev, "abc\r\nxy");
  usbsim::QueueRead(dev, "zz");
  uint32_t promptClosed = 0, timedOut = 0;
  std::string viewAtMessage;
  prompter.onMessage = [&](const std::string& text) {
    if (text == vlink::kPromptUsbDownload) promptClosed = platform::GetTickCount();
    if (text == vlink::kMsgTimeOut) {
      timedOut = platform::GetTickCount();
      viewAtMessage = view.Text();
    }
  };
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 0);
  EXPECT_EQ(prompter.Messages(), kTimedOut);  // the reconnects after failed reads succeed quietly
  EXPECT_GE(timedOut - promptClosed, 300u);
  EXPECT_EQ(Data(), "abc\r\nxyzz");
  // The last line, without its line feed, is in the view before the message: the next command
  // copies the view into the working text.
  EXPECT_EQ(viewAtMessage, "abc\r\nxyzz");
  EXPECT_EQ(view.Text(), "abc\r\nxyzz");
  EXPECT_EQ(view.Caret(), view.Text().size());
  EXPECT_TRUE(usb->IsOpen());         // a timed-out download leaves the device open
  EXPECT_EQ(transferDone, 1);
  ExpectViewUnlocked();
}

// The time-out lowered in the parameter dialog while the download waits holds from the next
// failed read on: the wait between two looks is one read, not the old time-out.
TEST_F(UsbDownloadTest, ALoweredTimeOutHoldsFromTheNextFailedRead) {
  revTimeOut = 20000;
  usbsim::SetReadWaitMs(50);
  uint32_t promptClosed = 0, timedOut = 0;
  std::thread user;
  prompter.onMessage = [&](const std::string& text) {
    if (text == vlink::kPromptUsbDownload) {
      promptClosed = platform::GetTickCount();
      user = std::thread([this] {
        platform::Sleep(300);
        revTimeOut = 1000;
      });
    }
    if (text == vlink::kMsgTimeOut) timedOut = platform::GetTickCount();
  };
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 0);
  if (user.joinable()) user.join();
  EXPECT_EQ(prompter.Messages(), kTimedOut);
  EXPECT_GE(timedOut - promptClosed, 1000u);
  EXPECT_LE(timedOut - promptClosed, 1000u + 400u);
}

// A download that keeps no byte: every packet it reads is empty or starts with a zero byte (a
// packet is kept up to its first zero byte). Whatever ends it, the view keeps the user's text, its
// caret and its undo (it is never set), so the document stays as it was; only the message tells.
struct NothingKept {
  const char* name;
  std::vector<std::string> packets;  // what the device's reads bring, in order
  bool unplugAfterLast;              // the device is pulled out right after the last packet
  bool endsOnEtx;                    // else the time-out ends it
};
void PrintTo(const NothingKept& c, std::ostream* os) { *os << c.name; }

class UsbDownloadKeepsNothing : public UsbDownloadTest, public ::testing::WithParamInterface<NothingKept> {};

TEST_P(UsbDownloadKeepsNothing, LeavesTheViewAsItWas) {
  const NothingKept& c = GetParam();
  revTimeOut = 300;
  usbsim::SetReadWaitMs(20);
  for (size_t i = 0; i < c.packets.size(); ++i) {
    if (c.unplugAfterLast && i + 1 == c.packets.size()) {
      usbsim::QueueReadThenUnplug(dev, c.packets[i]);
    } else {
      usbsim::QueueRead(dev, c.packets[i]);
    }
  }
  view.Preset("the user's unsaved text");
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), c.endsOnEtx ? 1 : 0);
  EXPECT_EQ(prompter.Messages(), c.endsOnEtx ? kEndedOnEtx : kTimedOut);
  EXPECT_EQ(view.Text(), "the user's unsaved text");
  EXPECT_EQ(view.Sets() + view.Appends(), 0);
  EXPECT_EQ(view.Caret(), 0u);
  EXPECT_EQ(transferDone, 1);
  ExpectViewUnlocked();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, UsbDownloadKeepsNothing,
    ::testing::Values(NothingKept{"SilenceFromTheStart", {}, false, false},
                      NothingKept{"ZeroThenEtxInTheFirstPacket", {"\0\x03"s}, false, true},
                      NothingKept{"ZeroThenLineFeedAndEtxInTheFirstPacket", {"\0\r\n\x03"s}, false, true},
                      NothingKept{"ZeroPacketsThenEtxAfterAZero", {UsbPacket(""), ""s, "\0\n\x03"s}, false, true},
                      NothingKept{"ZeroPacketsThenSilence", {"\0\0\0"s, "\0abc\r\n"s}, false, false},
                      NothingKept{"UnpluggedAfterAZeroPacket", {"\0x\r\n"s}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsbDownloadTest, UnplugEndsItAsATimeOutWithoutSpinning) {
  revTimeOut = 400;
  usbsim::QueueReadThenUnplug(dev, "abc\r\n");
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 0);
  EXPECT_EQ(prompter.Messages(), kTimedOut);
  EXPECT_EQ(Data(), "abc\r\n");
  EXPECT_FALSE(usb->IsOpen());
  // Each look for the missing device comes after a pause, not in a tight loop.
  EXPECT_LT(usbsim::FindDevicesCount(), 100);
}

TEST_F(UsbDownloadTest, NoDeviceChangesNothing) {
  usbsim::Unplug(dev);
  view.Preset("keep");
  transferDone = 0;
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 0);
  EXPECT_EQ(prompter.Messages(), Texts{kOpenFailed});
  EXPECT_EQ(view.Text(), "keep");
  EXPECT_EQ(view.Sets() + view.Appends(), 0);
  EXPECT_EQ(transferDone, 0);
  ExpectViewUnlocked();
}

}  // namespace
