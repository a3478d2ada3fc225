// The USB uploads and their packet sender against the simulated device, each run with its
// display thread as the application runs it.
#include "link/usb/UsbUpload.h"

#include <thread>

#include "link/LinkSettings.h"
#include "link/usb/UsbDownload.h"
#include "platform/Tick.h"
#include "tests/link/UsbTestSupport.h"

namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

const std::string kOpenFailed = "打开USB失败，请先让仪器进入发送或者接收状态，然后打开软件";
const std::string kEndLine = "\x04\r\n"s;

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
  const std::string kSinglePacket = UsbPacket(kEndLine);
};

TEST(UsbUploadTexts, PromptsAndMessageAsTheUserSeesThem) {
  // The coordinate and alignment prompt has the ASCII comma before 然后.
  EXPECT_STREQ(vlink::kPromptUsbUpload, "请先在全站仪上回车，并等待初始化usb完成后,然后在pc上回车!");
  EXPECT_STREQ(vlink::kPromptUpload, "请先在全站仪上回车，然后在pc上回车!");
  EXPECT_STREQ(vlink::kMsgUsbGone, "USB设备未连接!");
  EXPECT_STREQ(vlink::kMsgDone, "通讯结束!");
}

// A text that would send nothing but the end line is refused before the prompt: the device is not
// opened, nothing goes out, and the view, its caret and its undo stay as they were, also while
// the display thread looks (the user reads the message for more than its first second).
struct RefusalCase {
  const char* name;
  UsbWorker worker;
  std::string text;
  const char* message;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class NothingToSend : public UsbUploadTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(NothingToSend, IsRefusedBeforeThePrompt) {
  const RefusalCase& c = GetParam();
  view.Preset(c.text);
  prompter.onMessage = [](const std::string&) { platform::Sleep(1300); };
  EXPECT_EQ(Run(c.worker, true), 0);
  EXPECT_EQ(prompter.Messages(), Texts{c.message});
  EXPECT_EQ(usbsim::OpenCount(dev), 0);
  EXPECT_EQ(usbsim::Written(dev), Texts{});
  EXPECT_EQ(view.Text(), c.text);
  EXPECT_EQ(view.Sets() + view.Appends(), 0);
  EXPECT_EQ(transferDone, 1);
  ExpectViewUnlocked();
}

INSTANTIATE_TEST_SUITE_P(
    Uploads, NothingToSend,
    ::testing::Values(RefusalCase{"EmptyCoordinateList", vlink::UsbUploadCoordThread, "", "不是有效的ZEPH300格式!"},
                      RefusalCase{"CoordinatesWithoutAListLine", vlink::UsbUploadCoordThread,
                                  "not,a,list\r\n", "不是有效的ZEPH300格式!"},
                      RefusalCase{"CodesWithAnEmptyFirstLine", vlink::UsbUploadCodeThread, "\r\nTREE\r\n",
                                  "没有数据!"},
                      RefusalCase{"AlignmentOfAnEmptyView", vlink::UsbUploadAlignThread, "", "没有数据!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsbUploadTest, LongLineGoesAsAFullPacketThenItsTailWithOneDelay) {
  const std::string line = std::string(68, 'A') + "\r\n";  // 70 bytes
  view.Preset(line);
  ExpectCompleted(Run(vlink::UsbUploadAlignThread, true), vlink::kPromptUsbUpload);
  EXPECT_EQ(usbsim::Written(dev),
            (Texts{line.substr(0, 64), UsbPacket(line.substr(64)), kSinglePacket}));
  EXPECT_EQ(Delays(), (std::vector<int>{2, 3}));  // none after the full packet
  EXPECT_EQ(view.Text(), line);  // every packet but the last
}

TEST_F(UsbUploadTest, CrAsTheLastByteOfAPacketGetsNoCutAndNoDelay) {
  const std::string first = std::string(63, 'A') + "\r\n";
  const std::string text = first + "B\r\n";
  view.Preset(text);
  ExpectCompleted(Run(vlink::UsbUploadAlignThread, true), vlink::kPromptUsbUpload);
  EXPECT_EQ(usbsim::Written(dev),
            (Texts{first.substr(0, 64), UsbPacket("\nB\r\n"), kSinglePacket}));
  EXPECT_EQ(Delays(), (std::vector<int>{2, 3}));
  EXPECT_EQ(view.Text(), text);
}

TEST_F(UsbUploadTest, LastAlignmentLineWithoutCrLfTravelsWithTheEndLine) {
  view.Preset("L1\r\nL2");
  ExpectCompleted(Run(vlink::UsbUploadAlignThread, true), vlink::kPromptUsbUpload);
  EXPECT_EQ(usbsim::Written(dev), (Texts{UsbPacket("L1\r\n"), UsbPacket("L2" + kEndLine)}));
}

TEST_F(UsbUploadTest, CoordinateUploadSendsRecordsAndTheViewShowsThem) {
  view.Preset("P1,TREE,100.000,200.000,10.000\r\nP2,,1,2,3\r\n");
  ExpectCompleted(Run(vlink::UsbUploadCoordThread, true), vlink::kPromptUsbUpload);
  const std::string r1 = "/Dg 200.000,100.000,10.000,P1,TREE\r\n";
  const std::string r2 = "/Dg 2,1,3,P2\r\n";
  EXPECT_EQ(usbsim::Written(dev), (Texts{UsbPacket(r1), UsbPacket(r2), kSinglePacket}));
  EXPECT_EQ(Data(), r1 + r2);
  EXPECT_EQ(view.Text(), r1 + r2);  // the records sent, not the list
  EXPECT_FALSE(usb->IsOpen());
}

// How a list ends: a last line without CR LF is a record like the others; blanks, tabs and a DOS
// end-of-file byte after the last CR LF are no line and send nothing.
struct ListEndCase {
  const char* name;
  std::string list;
  std::vector<std::string> records;
};
void PrintTo(const ListEndCase& c, std::ostream* os) { *os << c.name; }

const std::string kRecordP1 = "/Dg 200.000,100.000,10.000,P1,TREE\r\n";
const ListEndCase kListEnds[] = {
    {"LastLineWithoutCrLf", "P1,TREE,100.000,200.000,10.000\r\nP2,WALL,1,2,3",
     {kRecordP1, "/Dg 2,1,3,P2,WALL\r\n"}},
    {"BlankAndTabAfterTheLastLine", "P1,TREE,100.000,200.000,10.000\r\n \t", {kRecordP1}},
    {"EndOfFileByteAfterTheLastLine", "P1,TREE,100.000,200.000,10.000\r\n\x1a", {kRecordP1}},
};

class ListEnds : public UsbUploadTest, public ::testing::WithParamInterface<ListEndCase> {};

TEST_P(ListEnds, EveryLineIsSentAndNothingElse) {
  view.Preset(GetParam().list);
  ExpectCompleted(Run(vlink::UsbUploadCoordThread, true), vlink::kPromptUsbUpload);
  Texts packets;
  std::string shown;
  for (const std::string& record : GetParam().records) {
    packets.push_back(UsbPacket(record));
    shown += record;
  }
  packets.push_back(kSinglePacket);
  EXPECT_EQ(usbsim::Written(dev), packets);
  EXPECT_EQ(view.Text(), shown);
}

INSTANTIATE_TEST_SUITE_P(Coordinates, ListEnds, ::testing::ValuesIn(kListEnds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsbUploadTest, CodeUploadSendsTheFirstLinesFields) {
  view.Preset("TREE,,POST\r\nWALL\r\n");
  ExpectCompleted(Run(vlink::UsbUploadCodeThread, true), vlink::kPromptUpload);
  EXPECT_EQ(usbsim::Written(dev), (Texts{UsbPacket("/Dh TREE\r\n"), UsbPacket("/Dh \r\n"),
                                         UsbPacket("/Dh POST\r\n"), kSinglePacket}));
  EXPECT_EQ(view.Text(), "/Dh TREE\r\n/Dh \r\n/Dh POST\r\n");
  EXPECT_FALSE(usb->IsOpen());
}

// Commands in the middle of an upload: the main frame copies the view into the working text, and
// the view lags behind the packets sent (only the display thread refreshes it, once a second).
// The working text and the view still end up holding every packet but the last.
struct CopyBackCase {
  const char* name;
  UsbWorker worker;
  std::string text;
  std::string echo;  // the upload text without its last packet, the end line
};
void PrintTo(const CopyBackCase& c, std::ostream* os) { *os << c.name; }

std::string NumberedLines(const char* format, int n) {
  std::string text;
  char line[64];
  for (int i = 1; i <= n; ++i) {
    std::snprintf(line, sizeof line, format, i, i);
    text += line;
  }
  return text;
}

class CopyBackDuringUpload : public UsbUploadTest, public ::testing::WithParamInterface<CopyBackCase> {};

TEST_P(CopyBackDuringUpload, LosesNoPacketSent) {
  const CopyBackCase& c = GetParam();
  view.Preset(c.text);
  rowDelay = 150;  // the run lasts long enough for the display thread to show some of it
  int delays = 0;
  link.settings = [&] {
    // Each look is one row delay, after a packet has gone and before it is echoed.
    ++delays;
    if (delays == 4 || delays == 5 || delays == 8) CommandCopies(view.Text());
    return vlink::UsbRunSettings{revTimeOut.load(), rowDelay.load()};
  };
  EXPECT_EQ(Run(c.worker, true), 1);
  EXPECT_EQ(delays, 10);  // nine lines and the end line
  EXPECT_EQ(Data(), c.echo);
  EXPECT_EQ(view.Text(), c.echo);
}

const std::string kNineLines = NumberedLines("L%d,%d\r\n", 9);
const std::string kNineCoords = NumberedLines("P%d,TREE,%d.000,2.000,3.000\r\n", 9);

INSTANTIATE_TEST_SUITE_P(
    Uploads, CopyBackDuringUpload,
    ::testing::Values(
        CopyBackCase{"Coordinates", vlink::UsbUploadCoordThread, kNineCoords,
                     NumberedLines("/Dg 2.000,%d.000,3.000,P%d,TREE\r\n", 9)},
        CopyBackCase{"Alignment", vlink::UsbUploadAlignThread, kNineLines, kNineLines},
        CopyBackCase{"Codes", vlink::UsbUploadCodeThread, "A,B,C,D,E,F,G,H,I\r\n",
                     "/Dh A\r\n/Dh B\r\n/Dh C\r\n/Dh D\r\n/Dh E\r\n/Dh F\r\n/Dh G\r\n/Dh H\r\n/Dh I\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsbUploadTest, FailedWriteShowsTheSourceAgainAndLeavesTheDeviceOpen) {
  const std::string list = "P1,TREE,1,2,3\r\nP2,WALL,4,5,6\r\n";
  view.Preset(list);
  usbsim::FailWriteAt(dev, 1);
  rowDelay = 1300;  // the display thread shows the first record before the second write fails
  // The source is back, whole, before the message: a command while the box is open copies the
  // view into the working text.
  std::string viewAtMessage;
  prompter.onMessage = [&](const std::string& text) {
    if (text == vlink::kMsgUsbGone) viewAtMessage = view.Text();
  };
  EXPECT_EQ(Run(vlink::UsbUploadCoordThread, true), 0);
  EXPECT_EQ(prompter.Messages(), (Texts{vlink::kPromptUsbUpload, vlink::kMsgUsbGone}));
  EXPECT_EQ(usbsim::Written(dev), Texts{UsbPacket("/Dg 2,1,3,P1,TREE\r\n")});
  EXPECT_EQ(viewAtMessage, list);
  EXPECT_EQ(Data(), list);
  EXPECT_EQ(view.Text(), list);
  EXPECT_TRUE(usb->IsOpen());
  EXPECT_EQ(transferDone, 1);
  ExpectViewUnlocked();
}

// One line without CR LF goes with the end line in one packet, the last, which is not echoed. The
// user's text stays in the working text and in the view, which the run never touches (its undo
// survives), also while the display thread looks during a long row delay.
TEST_F(UsbUploadTest, AlignmentOfOneLineWithoutCrLfLeavesTheTextAsItWas) {
  rowDelay = 1300;  // the display thread looks after 1000 ms
  view.Preset("L1");
  ExpectCompleted(Run(vlink::UsbUploadAlignThread, true), vlink::kPromptUsbUpload);
  EXPECT_EQ(usbsim::Written(dev), Texts{UsbPacket("L1" + kEndLine)});
  EXPECT_EQ(view.Text(), "L1");
  EXPECT_EQ(view.Sets() + view.Appends(), 0);
  EXPECT_EQ(Data(), "L1");
}

// Once the user has closed the end message the run is over: the last display step came before it,
// and nothing more reaches the view (a key typed then would otherwise be shown twice).
struct EndCase {
  const char* name;
  UsbWorker worker;
  std::string text;
  int failWriteAt;  // -1: none
  const char* message;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RunEnd : public UsbUploadTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RunEnd, NothingReachesTheViewAfterTheEndMessage) {
  const EndCase& c = GetParam();
  view.Preset(c.text);
  rowDelay = 400;  // the display thread shows some of the run
  if (c.failWriteAt >= 0) usbsim::FailWriteAt(dev, c.failWriteAt);
  size_t changesAtMessage = 0;
  bool lockedAtMessage = false;
  prompter.onMessage = [&](const std::string& text) {
    if (text != c.message) return;
    changesAtMessage = view.History().size();
    lockedAtMessage = !view.Enabled() && view.ReadOnly();
    platform::Sleep(1300);  // the user reads it for longer than the display thread's second
  };
  Run(c.worker, true);
  EXPECT_EQ(prompter.Messages().back(), c.message);
  EXPECT_TRUE(lockedAtMessage);
  EXPECT_EQ(view.History().size(), changesAtMessage);
  EXPECT_EQ(view.Text(), Data());
  ExpectViewUnlocked();
}

INSTANTIATE_TEST_SUITE_P(
    Uploads, RunEnd,
    ::testing::Values(EndCase{"Coordinates", vlink::UsbUploadCoordThread, "P1,A,1,2,3\r\nP2,B,4,5,6\r\nP3,C,7,8,9\r\n",
                              -1, vlink::kMsgDone},
                      EndCase{"Alignment", vlink::UsbUploadAlignThread, "L1\r\nL2\r\nL3\r\nL4\r\n", -1, vlink::kMsgDone},
                      EndCase{"Codes", vlink::UsbUploadCodeThread, "A,B,C,D\r\n", -1, vlink::kMsgDone},
                      EndCase{"FailedWrite", vlink::UsbUploadAlignThread, "L1\r\nL2\r\nL3\r\nL4\r\n", 3,
                              vlink::kMsgUsbGone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsbUploadTest, UnplugDuringTheUploadClosesTheDevice) {
  const std::string text = "L1\r\nL2\r\nL3\r\n";
  view.Preset(text);
  usbsim::UnplugAfterWrite(dev, 0);
  EXPECT_EQ(Run(vlink::UsbUploadAlignThread, true), 0);
  EXPECT_EQ(prompter.Messages(), (Texts{vlink::kPromptUsbUpload, vlink::kMsgUsbGone}));
  EXPECT_EQ(usbsim::Written(dev), Texts{UsbPacket("L1\r\n")});
  EXPECT_EQ(view.Text(), text);
  EXPECT_FALSE(usb->IsOpen());
}

// The open fails while the flag still reads 0, as it does from start-up on: the display thread
// must not take that for a run and set the view while the user reads the message.
TEST_F(UsbUploadTest, NoDeviceShowsOnlyTheOpenMessage) {
  usbsim::Unplug(dev);
  view.Preset("P1,TREE,1,2,3\r\n");
  transferDone = 0;
  prompter.onMessage = [](const std::string&) { platform::Sleep(1300); };
  EXPECT_EQ(Run(vlink::UsbUploadCoordThread, true), 0);  // the display thread has ended too
  EXPECT_EQ(prompter.Messages(), Texts{kOpenFailed});
  EXPECT_EQ(view.Text(), "P1,TREE,1,2,3\r\n");
  EXPECT_EQ(view.Sets() + view.Appends(), 0);
  EXPECT_EQ(transferDone, 1);
  ExpectViewUnlocked();
}

TEST_F(UsbUploadTest, CodeUploadLocksTheViewOnlyAfterItsPrompt) {
  view.Preset("A,B\r\n");
  bool lockedAtPrompt = true;
  prompter.onMessage = [&](const std::string& text) {
    if (text == vlink::kPromptUpload) lockedAtPrompt = view.ReadOnly();
  };
  ExpectCompleted(Run(vlink::UsbUploadCodeThread, true), vlink::kPromptUpload);
  EXPECT_FALSE(lockedAtPrompt);

  bool coordLockedAtPrompt = false;
  prompter.onMessage = [&](const std::string& text) {
    if (text == vlink::kPromptUsbUpload) coordLockedAtPrompt = view.ReadOnly() && !view.Enabled();
  };
  view.Preset("P1,A,1,2,3\r\n");
  Run(vlink::UsbUploadCoordThread, true);
  EXPECT_TRUE(coordLockedAtPrompt);
}

// The USB parameter dialog confirmed again and again while USB runs read the settings: built with
// ThreadSanitizer (scripts/tsan.sh), a data race fails this test.
TEST_F(UsbUploadTest, SettingsChangedDuringRunsAreReadWithoutARace) {
  std::atomic<bool> stop{false};
  std::thread dialog([&] {
    for (int round = 0; !stop; ++round) {
      SetSetting(g_UsbSetting.USBRevTimeOut, 3000 + round % 2 * 1000);  // what the dialog's OK stores
      SetSetting(g_UsbSetting.USBRevRowDelay, 1 + round % 5);
      platform::Sleep(1);
    }
  });
  link.settings = [] { return vlink::UsbSettingsNow(); };  // as the application reads them

  view.Preset("P1,TREE,1,2,3\r\nP2,WALL,4,5,6\r\nP3,,7,8,9\r\n");
  ExpectCompleted(Run(vlink::UsbUploadCoordThread, true), vlink::kPromptUsbUpload);
  EXPECT_EQ(usbsim::Written(dev).size(), 4u);

  usbsim::SetReadWaitMs(20);
  usbsim::QueueRead(dev, "08KI,1\r\n");
  usbsim::QueueReadError(dev);  // the run looks at its time-out after each failed read
  usbsim::QueueReadError(dev);
  usbsim::QueueRead(dev, "\x03");
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 1);
  EXPECT_EQ(Data(), "08KI,1\r\n\x03");

  stop = true;
  dialog.join();
}

}  // namespace
