// Serial downloads against a simulated instrument on a real pseudo-terminal.
#include "link/ComDownload.h"

#include "platform/Tick.h"
#include "tests/link/RunFixture.h"

namespace {

using test::RunFixture;
using namespace std::string_literals;

class ComDownloadTest : public RunFixture {};

TEST_F(ComDownloadTest, Vxr100WithoutHandshakeSendsNothingAndEndsAtEot) {
  protol = 0;
  view.Preset("old text");
  const std::string sent = "\x02" "line1\r\nline2\x03\r\n" "\x02\x04\x03\r\n"s;
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_TRUE(port.purged.Wait());
    s.Send(sent);
    s.ReceiveUntilQuiet(300, 3000);
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr100Thread, false), 1);

  EXPECT_EQ(sim.Received(), "");
  EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{vlink::kPromptPcFirst, vlink::kMsgReceived}));
  EXPECT_EQ(Data(), sent);
  EXPECT_EQ(view.Text(), sent);
  EXPECT_EQ(view.Caret(), 0u);  // VXR100 leaves the caret where setting the text puts it
  EXPECT_TRUE(view.Enabled());
  EXPECT_FALSE(view.ReadOnly());
  EXPECT_FALSE(port.open);
  EXPECT_EQ(transferDone, 1);
}

TEST_F(ComDownloadTest, Vxr100HandshakeSendsEnqOnceAndAcksEachEtxBeforeEot) {
  protol = 1;
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_EQ(s.Receive(1, 5000), "\x05");
    s.Send("\x02" "frame0\x03\r\n");
    ASSERT_EQ(s.Receive(1, 5000), "\x06");
    // ETX (acknowledged), EOT (the end), then an ETX that gets no ACK, all in one chunk.
    s.Send("\x02" "frame1\x03\r\n" "\x02\x04\x03\r\n");
    s.ReceiveUntilQuiet(500, 3000);
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr100Thread, false), 1);

  EXPECT_EQ(sim.Received(), "\x05\x06\x06");
  EXPECT_EQ(prompter.Messages().front(), vlink::kPromptInstrumentFirst);
  EXPECT_EQ(Data(), "\x02" "frame0\x03\r\n" "\x02" "frame1\x03\r\n" "\x02\x04\x03\r\n"s);
}

TEST_F(ComDownloadTest, Vxr200EndsAtFirstEtxWithoutAckAndPromptsPcFirst) {
  protol = 1;
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_EQ(s.Receive(1, 5000), "\x05");
    s.Send("08KI,1\r\n02TP,2\r\n\x03" "after");
    s.ReceiveUntilQuiet(500, 3000);
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr200Thread, false), 1);

  EXPECT_EQ(sim.Received(), "\x05");  // ENQ only, no ACK
  EXPECT_EQ(prompter.Messages().front(), vlink::kPromptPcFirst);
  // The bytes after the end byte come with the chunk.
  EXPECT_EQ(Data(), "08KI,1\r\n02TP,2\r\n\x03" "after");
  EXPECT_EQ(view.Text(), Data());
  EXPECT_EQ(view.Caret(), Data().size());  // VXR200 puts the caret at the end
}

// What the view shows while a message box is open.
std::function<void(const std::string&)> NoteViewAt(const char* message, test::FakeWorkArea& view, std::string& seen) {
  return [message, &view, &seen](const std::string& text) {
    if (text == message) seen = view.Text();
  };
}

TEST_F(ComDownloadTest, TimeOutAfterDataPutsEveryByteIntoTheViewBeforeTheMessage) {
  receiveTimeOut = 300;
  std::string viewAtMessage;
  prompter.onMessage = NoteViewAt(vlink::kMsgTimeOut, view, viewAtMessage);
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_TRUE(port.purged.Wait());
    s.Send("A1\r\nA2");
    ASSERT_TRUE(port.firstRead.Wait());
    s.Send("B\r\nC");  // the last line has no line feed
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr100Thread, false), 0);

  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgTimeOut);
  EXPECT_EQ(Data(), "A1\r\nA2B\r\nC");
  // The next command copies the view into the working text: it must hold all of it already.
  EXPECT_EQ(viewAtMessage, Data());
  EXPECT_EQ(view.Text(), Data());
  EXPECT_EQ(view.Caret(), Data().size());
  EXPECT_TRUE(view.Enabled());
  EXPECT_FALSE(port.open);
  EXPECT_EQ(transferDone, 1);
}

// A download that receives nothing: whatever ends it, the view keeps the user's text, its caret
// and its undo (it is never set), so the document stays as it was; only the message tells.
struct NothingReceived {
  const char* name;
  bool vxr100;
  int protol;
  bool hangUp;  // the cable is pulled right after the purge; else the instrument stays silent
};
void PrintTo(const NothingReceived& c, std::ostream* os) { *os << c.name; }

class ComDownloadReceivesNothing : public ComDownloadTest,
                                   public ::testing::WithParamInterface<NothingReceived> {};

TEST_P(ComDownloadReceivesNothing, LeavesTheViewAsItWas) {
  const NothingReceived& c = GetParam();
  protol = c.protol;
  receiveTimeOut = c.hangUp ? 60000 : 200;  // a hang-up must end it on its own
  view.Preset("the user's text");
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_TRUE(port.purged.Wait());
    if (c.hangUp) s.HangUp();
  });
  EXPECT_EQ(Run(c.vxr100 ? vlink::ComDownloadVxr100Thread : vlink::ComDownloadVxr200Thread, false), 0);
  const char* prompt = c.vxr100 && c.protol != 0 ? vlink::kPromptInstrumentFirst : vlink::kPromptPcFirst;
  EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{prompt, vlink::kMsgTimeOut}));
  EXPECT_EQ(view.Text(), "the user's text");
  EXPECT_EQ(view.Sets() + view.Appends(), 0);
  EXPECT_EQ(view.Caret(), 0u);
  EXPECT_TRUE(view.Enabled());
  EXPECT_FALSE(view.ReadOnly());
  EXPECT_FALSE(port.open);
  EXPECT_EQ(transferDone, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ComDownloadReceivesNothing,
    ::testing::Values(NothingReceived{"Vxr100TimeOut", true, 0, false},
                      NothingReceived{"Vxr100HandshakeTimeOut", true, 1, false},
                      NothingReceived{"Vxr200TimeOut", false, 0, false},
                      NothingReceived{"Vxr100HangUp", true, 0, true},
                      NothingReceived{"Vxr200HandshakeHangUp", false, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComDownloadTest, ChunkWithZeroByteKeepsEveryByteAndControlBytesStillAct) {
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_TRUE(port.purged.Wait());
    s.Send("ab\0cd\x03" "ef"s);
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr200Thread, false), 1);
  EXPECT_EQ(Data(), "ab\0cd\x03" "ef"s);
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgReceived);
}

TEST_F(ComDownloadTest, FirstLfBlanksTheViewUntilItCatchesUp) {
  view.Preset("before the run");
  std::string atFirstRead;
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_TRUE(port.purged.Wait());
    EXPECT_EQ(view.Text(), "before the run");  // untouched until the first LF
    s.Send("x\r\n");
    ASSERT_TRUE(port.firstRead.Wait());
    s.Send("y\r\n\x04");
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr100Thread, false), 1);
  const std::vector<std::string> history = view.History();
  ASSERT_GE(history.size(), 2u);
  EXPECT_EQ(history[0], "");       // first LF: the working text is still empty
  EXPECT_EQ(history[1], "x\r\n");  // second LF: the text before its chunk
  EXPECT_EQ(view.Text(), "x\r\ny\r\n\x04");
}

TEST_F(ComDownloadTest, CopyingTheLaggingViewBackDuringARunLosesNoReceivedByte) {
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_TRUE(port.purged.Wait());
    s.Send("A\r\nB");
    ASSERT_TRUE(port.firstRead.Wait());
    // A menu command meanwhile: the frame copies the view (which shows "") into the working text.
    for (int i = 0; i < 2000 && Data() != "A\r\nB"; ++i) platform::Sleep(5);
    ASSERT_EQ(view.Text(), "");
    CommandCopies(view.Text());
    s.Send("C\r\n\x04");
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr100Thread, false), 1);
  EXPECT_EQ(Data(), "A\r\nBC\r\n\x04");
  EXPECT_EQ(view.Text(), "A\r\nBC\r\n\x04");
}

TEST_F(ComDownloadTest, HangUpEndsLikeATimeOutAndLosesNothing) {
  receiveTimeOut = 60000;  // the hang-up, not the time-out, must end it
  std::string viewAtMessage;
  prompter.onMessage = NoteViewAt(vlink::kMsgTimeOut, view, viewAtMessage);
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_TRUE(port.purged.Wait());
    s.Send("kept\r\ndata");
    ASSERT_TRUE(port.firstRead.Wait());
    s.HangUp();
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr100Thread, false), 0);
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgTimeOut);
  EXPECT_EQ(Data(), "kept\r\ndata");
  EXPECT_EQ(viewAtMessage, "kept\r\ndata");
  EXPECT_TRUE(view.Enabled());
  EXPECT_EQ(transferDone, 1);
}

// The user changes the time-out in the parameter dialog while the download waits: the new one
// holds from then on, measured from the last data as always, also when the old one was long.
struct TimeOutChange {
  const char* name;
  uint32_t changeAt;  // ms after the run began waiting
  int newTimeOut;
  uint32_t endsAt;  // ms after the prompt was closed, at the earliest
};
void PrintTo(const TimeOutChange& c, std::ostream* os) { *os << c.name; }

class TimeOutChanged : public ComDownloadTest, public ::testing::WithParamInterface<TimeOutChange> {};

TEST_P(TimeOutChanged, EndsWithinAFractionOfASecondOfTheNewTimeOut) {
  const TimeOutChange c = GetParam();
  receiveTimeOut = 20000;
  uint32_t promptClosed = 0, timedOut = 0;
  prompter.onMessage = [&](const std::string& text) {
    if (text == vlink::kPromptPcFirst) promptClosed = platform::GetTickCount();
    if (text == vlink::kMsgTimeOut) timedOut = platform::GetTickCount();
  };
  sim.Play([&](sim::SimInstrument&) {
    ASSERT_TRUE(port.purged.Wait());
    platform::Sleep(c.changeAt);
    receiveTimeOut = c.newTimeOut;
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr200Thread, false), 0);
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgTimeOut);
  const uint32_t took = timedOut - promptClosed;
  EXPECT_GE(took, c.endsAt);
  EXPECT_LE(took, c.endsAt + 400);  // about 200 ms, with slack for a loaded machine
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TimeOutChanged,
    ::testing::Values(TimeOutChange{"LoweredBeforeTheSilenceReachesIt", 300, 1000, 1000},
                      TimeOutChange{"LoweredBelowTheSilenceSoFar", 1500, 1000, 1500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComDownloadTest, HandshakeSwitchedOnWhileWaitingSendsEnqWithinAFractionOfASecond) {
  protol = 0;
  receiveTimeOut = 20000;
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_TRUE(port.purged.Wait());
    platform::Sleep(300);
    const uint32_t switched = platform::GetTickCount();
    protol = 1;
    EXPECT_EQ(s.Receive(1, 2000), "\x05");
    EXPECT_LE(platform::GetTickCount() - switched, 400u);
    s.Send("08KI,1\r\n\x03");
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr200Thread, false), 1);
  EXPECT_EQ(sim.Received(), "\x05");  // once
  EXPECT_EQ(Data(), "08KI,1\r\n\x03");
}

TEST_F(ComDownloadTest, BusyPortShowsItsMessageAndLeavesTheViewAlone) {
  platform::SerialPort holder;  // another program holds the port
  ASSERT_TRUE(holder.Open(sim.PortPath()));
  auto ctx = Context();
  view.Preset("kept");
  transferDone = 0;
  EXPECT_EQ(vlink::ComDownloadVxr200Thread(*ctx), 0);
  EXPECT_EQ(prompter.Messages(), std::vector<std::string>{kPortOpenFailedMessage});
  EXPECT_EQ(view.Text(), "kept");
  EXPECT_EQ(view.Sets() + view.Appends(), 0);
  EXPECT_TRUE(view.Enabled());
  EXPECT_EQ(transferDone, 1);
}

}  // namespace
