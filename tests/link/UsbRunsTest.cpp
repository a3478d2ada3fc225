// The USB download and uploads against the simulated device, run as the application runs them:
// the worker on its own thread, an upload with its display thread.
#include "link/UsbDownload.h"
#include "link/UsbUpload.h"

#include <optional>

#include "platform/Tick.h"
#include "tests/link/RunFixture.h"
#include "tests/link/UsbTestSupport.h"

namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;
using Worker = int (*)(vlink::RunContext&, vlink::UsbRunLink&);

// The only message the no-device tests expect, for downloads and uploads alike; it is shown in
// place of the prompt, before any view change.
const std::string kOpenFailed = "打开USB失败，请先让仪器进入发送或者接收状态，然后打开软件";
// Every upload ends with this EOT CR LF line, sent padded to one 64-byte packet (kSinglePacket
// below).
const std::string kEndLine = "\x04\r\n"s;

// Pads the bytes with zeros up to 64; for example, Packet("L1\r\n") is those 4 bytes and then 60
// zero bytes. Bytes longer than 64 come back unpadded and longer.
std::string Packet(const std::string& bytes) {
  std::string p(64, '\0');
  p.replace(0, bytes.size(), bytes);
  return p;
}

// Runs one worker against the simulated device and records every look at the settings, so tests
// can check the row delays and the text shared with the run.
class UsbRunTest : public UsbSimTest {
 protected:
  void SetUp() override {
    UsbSimTest::SetUp();
    // Kept in an optional so that TearDown can destroy it before the base class counts open
    // handles.
    usb.emplace();
    link.usb = &*usb;
    // Both values are atomics read at each call, so a test can change them before a run; the
    // written count is taken under delayMutex, as Delays() reads it.
    link.settings = [this] {
      // Each call is one look at the settings: in an upload, one row delay.
      std::lock_guard<std::mutex> l(delayMutex);
      delaysAfterWrite.push_back(static_cast<int>(usbsim::Written(dev).size()));
      return vlink::UsbRunSettings{revTimeOut.load(), rowDelay.load()};
    };
  }
  void TearDown() override {
    // This must come before UsbSimTest::TearDown, which expects no open handle; a timed-out
    // download or an alignment upload leaves the device open.
    usb.reset();  // closes what a run left open, as the exit does
    UsbSimTest::TearDown();
  }

  // The context and the result are shared_ptrs copied into the thread lambdas, so they outlive
  // this frame on either thread. The result stays -1 if the worker never stored one. Only uploads
  // get the display thread; a download passes an empty function.
  int Run(Worker worker, bool upload) {
    auto ctx = std::make_shared<vlink::RunContext>();
    ctx->view = &view;
    ctx->prompter = &prompter;
    ctx->data = &data;
    ctx->dataMutex = &dataMutex;
    ctx->transferDone = &transferDone;
    auto result = std::make_shared<std::atomic<int>>(-1);
    std::function<void()> display;
    if (upload) display = [ctx] { vlink::DisplayRefreshThread(*ctx); };
    EXPECT_TRUE(runs.Start([this, ctx, worker, result] { *result = worker(*ctx, link); }, display));
    EXPECT_TRUE(runs.WaitIdle(60000));
    return result->load();
  }

  // Copies the text under the same mutex the context gives the worker.
  std::string Data() {
    std::lock_guard<std::mutex> l(dataMutex);
    return data;
  }
  // How many packets had been written at each row delay.
  std::vector<int> Delays() {
    std::lock_guard<std::mutex> l(delayMutex);
    return delaysAfterWrite;
  }
  // Every run checked here must leave the view enabled and writable, whether it completes, fails
  // or is refused.
  void ExpectViewUnlocked() {
    EXPECT_TRUE(view.Enabled());
    EXPECT_FALSE(view.ReadOnly());
  }

  // Set by each derived SetUp from usbsim::AddDevice; the settings lambda counts the writes of
  // this device.
  int dev = 0;
  std::optional<CUsbBulk> usb;
  vlink::UsbRunLink link;
  test::FakeWorkArea view;
  test::ScriptedPrompter prompter;
  std::string data;
  std::mutex dataMutex;
  // Starts at 0; uploads set it to 1 even when the open fails, but a download with no device
  // leaves it as it was.
  std::atomic<uint8_t> transferDone{0};
  std::atomic<int> revTimeOut{3000};
  std::atomic<int> rowDelay{5};
  std::mutex delayMutex;
  std::vector<int> delaysAfterWrite;
  vlink::TransferRuns runs;
};

// ---- download ----

class UsbDownloadTest : public UsbRunTest {
 protected:
  void SetUp() override {
    UsbRunTest::SetUp();
    dev = usbsim::AddDevice({});
  }
  // The messages a download shows: the prompt, then the ETX ending or the time-out.
  const Texts kEndedOnEtx{vlink::kPromptUsbDownload, vlink::kMsgReceived};
  const Texts kTimedOut{vlink::kPromptUsbDownload, vlink::kMsgTimeOut};
};

// The packet is kept whole, including the bytes after the ETX; the second queued read is never
// taken, so ReadCount stays 1.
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
  // An empty read does not count as a failed read, so it triggers no reconnect or time-out check.
  usbsim::QueueRead(dev, "");  // a read of no bytes is a success
  usbsim::QueueRead(dev, "\x03");
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 1);
  // Emptied at the start, refreshed at the LF, the rest only at the end.
  EXPECT_EQ(view.History(), (Texts{"", "L1\r\n", "L1\r\nL2\x03"}));
  EXPECT_EQ(Data(), "L1\r\nL2\x03");
}

// The bytes from the zero on are dropped, so only "ab" is kept, yet the ETX after the zero still
// ends the run with 1.
TEST_F(UsbDownloadTest, BytesAfterAZeroAreDroppedButAnEtxThereStillEndsIt) {
  usbsim::QueueRead(dev, "ab\0cd\x03"s);
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 1);
  EXPECT_EQ(prompter.Messages(), kEndedOnEtx);
  EXPECT_EQ(Data(), "ab");
}

TEST_F(UsbDownloadTest, SilenceEndsItAfterTheTimeOutWithEveryByteKept) {
  // With a 300 ms time-out and 20 ms per read wait, the silence after "zz" has to last past the
  // time-out before the run gives up.
  revTimeOut = 300;
  usbsim::SetReadWaitMs(20);
  usbsim::QueueRead(dev, "abc\r\nxy");
  usbsim::QueueRead(dev, "zz");
  uint32_t promptClosed = 0, timedOut = 0;
  prompter.onMessage = [&](const std::string& text) {
    if (text == vlink::kPromptUsbDownload) promptClosed = platform::GetTickCount();
    if (text == vlink::kMsgTimeOut) timedOut = platform::GetTickCount();
  };
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 0);
  EXPECT_EQ(prompter.Messages(), kTimedOut);  // the reconnects after failed reads succeed quietly
  // Unsigned tick difference, measured from the closing of the prompt to the time-out message.
  EXPECT_GE(timedOut - promptClosed, 300u);
  EXPECT_EQ(Data(), "abc\r\nxyzz");
  EXPECT_EQ(view.Text(), "abc\r\nxy");  // as of the last LF (its packet included)
  EXPECT_TRUE(usb->IsOpen());         // a timed-out download leaves the device open
  EXPECT_EQ(transferDone, 1);
  ExpectViewUnlocked();
}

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

// transferDone is reset so that the check below shows a download with no device never sets it.
TEST_F(UsbDownloadTest, NoDeviceChangesNothing) {
  usbsim::Unplug(dev);
  view.Preset("keep");
  transferDone = 0;
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 0);
  EXPECT_EQ(prompter.Messages(), Texts{kOpenFailed});
  EXPECT_EQ(view.Text(), "keep");
  // Neither a set nor an append touched the view.
  EXPECT_EQ(view.Sets() + view.Appends(), 0);
  EXPECT_EQ(transferDone, 0);
  ExpectViewUnlocked();
}

// ---- uploads ----

class UsbUploadTest : public UsbRunTest {
 protected:
  void SetUp() override {
    UsbRunTest::SetUp();
    dev = usbsim::AddDevice({});
  }
  void ExpectCompleted(int result, const char* prompt) {
    EXPECT_EQ(result, 1);
    EXPECT_EQ(prompter.Messages(), (Texts{prompt, vlink::kMsgDone}));
    EXPECT_EQ(transferDone, 1);
    ExpectViewUnlocked();
  }
  // kEndLine padded to 64 bytes, the last packet of every upload below.
  const std::string kSinglePacket = Packet(kEndLine);
};

TEST_F(UsbUploadTest, EmptyCoordinateListSendsOnePacketOfTheEndLine) {
  EXPECT_EQ(kSinglePacket.size(), 64u);
  ExpectCompleted(Run(vlink::UsbUploadCoordThread, true), vlink::kPromptUsbUpload);
  EXPECT_EQ(usbsim::Written(dev), Texts{kSinglePacket});
  // One look at the settings, taken after one packet had been written.
  EXPECT_EQ(Delays(), std::vector<int>{1});  // the row delay after it
  EXPECT_FALSE(usb->IsOpen());
  EXPECT_EQ(view.Text(), "");
}

TEST_F(UsbUploadTest, EmptyAlignmentTextSendsTheSamePacketAndLeavesTheDeviceOpen) {
  ExpectCompleted(Run(vlink::UsbUploadAlignThread, true), vlink::kPromptUsbUpload);
  EXPECT_EQ(usbsim::Written(dev), Texts{kSinglePacket});
  // Unlike the coordinate upload, the alignment upload does not close the device at the end.
  EXPECT_TRUE(usb->IsOpen());
}

TEST_F(UsbUploadTest, LongLineGoesAsAFullPacketThenItsTailWithOneDelay) {
  // The first 64 bytes go unpadded and the remaining "AAAA\r\n" goes padded. Delays {2, 3} show
  // that the first look came only after two writes.
  const std::string line = std::string(68, 'A') + "\r\n";  // 70 bytes
  view.Preset(line);
  ExpectCompleted(Run(vlink::UsbUploadAlignThread, true), vlink::kPromptUsbUpload);
  EXPECT_EQ(usbsim::Written(dev),
            (Texts{line.substr(0, 64), Packet(line.substr(64)), kSinglePacket}));
  EXPECT_EQ(Delays(), (std::vector<int>{2, 3}));  // none after the full packet
  EXPECT_EQ(view.Text(), line);  // every packet but the last
}

TEST_F(UsbUploadTest, CrAsTheLastByteOfAPacketGetsNoCutAndNoDelay) {
  // 65 bytes: the first packet ends with the CR, so its LF travels at the head of the next line's
  // packet.
  const std::string first = std::string(63, 'A') + "\r\n";
  const std::string text = first + "B\r\n";
  view.Preset(text);
  ExpectCompleted(Run(vlink::UsbUploadAlignThread, true), vlink::kPromptUsbUpload);
  EXPECT_EQ(usbsim::Written(dev),
            (Texts{first.substr(0, 64), Packet("\nB\r\n"), kSinglePacket}));
  EXPECT_EQ(Delays(), (std::vector<int>{2, 3}));
  EXPECT_EQ(view.Text(), text);
}

TEST_F(UsbUploadTest, LastAlignmentLineWithoutCrLfTravelsWithTheEndLine) {
  view.Preset("L1\r\nL2");
  ExpectCompleted(Run(vlink::UsbUploadAlignThread, true), vlink::kPromptUsbUpload);
  // "L2" has no CR LF, so it shares the last packet with the end line.
  EXPECT_EQ(usbsim::Written(dev), (Texts{Packet("L1\r\n"), Packet("L2" + kEndLine)}));
}

// Each record swaps the first two numbers, keeps the third, then adds the name and the code; an
// empty code is dropped with its comma, as for P2.
TEST_F(UsbUploadTest, CoordinateUploadSendsRecordsAndTheViewShowsThem) {
  view.Preset("P1,TREE,100.000,200.000,10.000\r\nP2,,1,2,3\r\n");
  ExpectCompleted(Run(vlink::UsbUploadCoordThread, true), vlink::kPromptUsbUpload);
  const std::string r1 = "/Dg 200.000,100.000,10.000,P1,TREE\r\n";
  const std::string r2 = "/Dg 2,1,3,P2\r\n";
  EXPECT_EQ(usbsim::Written(dev), (Texts{Packet(r1), Packet(r2), kSinglePacket}));
  EXPECT_EQ(Data(), r1 + r2);
  EXPECT_EQ(view.Text(), r1 + r2);  // the records sent, not the list
  EXPECT_FALSE(usb->IsOpen());
}

// Only the first line is sent, one field per record; the empty middle field still sends "/Dh ",
// and WALL never goes out.
TEST_F(UsbUploadTest, CodeUploadSendsTheFirstLinesFields) {
  view.Preset("TREE,,POST\r\nWALL\r\n");
  ExpectCompleted(Run(vlink::UsbUploadCodeThread, true), vlink::kPromptUsbUploadCode);
  EXPECT_EQ(usbsim::Written(dev), (Texts{Packet("/Dh TREE\r\n"), Packet("/Dh \r\n"),
                                         Packet("/Dh POST\r\n"), kSinglePacket}));
  EXPECT_EQ(view.Text(), "/Dh TREE\r\n/Dh \r\n/Dh POST\r\n");
  EXPECT_FALSE(usb->IsOpen());
}

TEST_F(UsbUploadTest, FailedWriteShowsTheSourceAgainAndLeavesTheDeviceOpen) {
  const std::string list = "P1,TREE,1,2,3\r\nP2,WALL,4,5,6\r\n";
  view.Preset(list);
  // Write index 1 fails, so only the first record reaches the device, and the list comes back in
  // both the view and the working text.
  usbsim::FailWriteAt(dev, 1);
  EXPECT_EQ(Run(vlink::UsbUploadCoordThread, true), 0);
  EXPECT_EQ(prompter.Messages(), (Texts{vlink::kPromptUsbUpload, vlink::kMsgUsbGone}));
  EXPECT_EQ(usbsim::Written(dev), Texts{Packet("/Dg 2,1,3,P1,TREE\r\n")});
  EXPECT_EQ(Data(), list);
  EXPECT_EQ(view.Text(), list);
  EXPECT_TRUE(usb->IsOpen());
  EXPECT_EQ(transferDone, 1);
  ExpectViewUnlocked();
}

TEST_F(UsbUploadTest, UnplugDuringTheUploadClosesTheDevice) {
  const std::string text = "L1\r\nL2\r\nL3\r\n";
  view.Preset(text);
  // The device disappears after write index 0, and the run closes it.
  usbsim::UnplugAfterWrite(dev, 0);
  EXPECT_EQ(Run(vlink::UsbUploadAlignThread, true), 0);
  EXPECT_EQ(prompter.Messages(), (Texts{vlink::kPromptUsbUpload, vlink::kMsgUsbGone}));
  EXPECT_EQ(usbsim::Written(dev), Texts{Packet("L1\r\n")});
  EXPECT_EQ(view.Text(), text);
  EXPECT_FALSE(usb->IsOpen());
}

TEST_F(UsbUploadTest, NoDeviceShowsOnlyTheOpenMessage) {
  usbsim::Unplug(dev);
  view.Preset("P1,TREE,1,2,3\r\n");
  EXPECT_EQ(Run(vlink::UsbUploadCoordThread, true), 0);  // the display thread has ended too
  EXPECT_EQ(prompter.Messages(), Texts{kOpenFailed});
  EXPECT_EQ(view.Text(), "P1,TREE,1,2,3\r\n");
  EXPECT_EQ(view.Sets() + view.Appends(), 0);
  // Set even though the open failed, unlike the download case above.
  EXPECT_EQ(transferDone, 1);
  ExpectViewUnlocked();
}

// The code upload leaves the view writable while its prompt shows, while the coordinate upload has
// it read-only and disabled. The second run's result is not checked; only the lock state at the
// prompt matters.
TEST_F(UsbUploadTest, CodeUploadLocksTheViewOnlyAfterItsPrompt) {
  view.Preset("A,B\r\n");
  bool lockedAtPrompt = true;
  prompter.onMessage = [&](const std::string& text) {
    if (text == vlink::kPromptUsbUploadCode) lockedAtPrompt = view.ReadOnly();
  };
  ExpectCompleted(Run(vlink::UsbUploadCodeThread, true), vlink::kPromptUsbUploadCode);
  EXPECT_FALSE(lockedAtPrompt);

  bool coordLockedAtPrompt = false;
  prompter.onMessage = [&](const std::string& text) {
    if (text == vlink::kPromptUsbUpload) coordLockedAtPrompt = view.ReadOnly() && !view.Enabled();
  };
  Run(vlink::UsbUploadCoordThread, true);
  EXPECT_TRUE(coordLockedAtPrompt);
}

}  // namespace
