// Serial uploads against a simulated instrument on a real pseudo-terminal.
#include "link/ComUpload.h"

#include "formats/Vxr100.h"
#include "link/UploadRecords.h"
#include "platform/Tick.h"
#include "tests/link/RunFixture.h"

namespace {

using test::RunFixture;
using namespace std::string_literals;

const std::string kAck = "\x06\r\n";
const std::string kEndFrame = "\x02\x04\x03\r\n";
const std::string kEndLine = "\x04\r\n";

std::string PcodeFrames(const std::string& list) {
  std::string frames;
  EXPECT_TRUE(formats::BuildPcodeFrames(list, frames).ok);
  return frames;
}

std::string CoordFrames(const std::string& list) {
  std::string frames;
  EXPECT_TRUE(formats::BuildCoordFrames(list, frames).ok);
  return frames;
}

class ComUploadTest : public RunFixture {
 protected:
  // A command while a message box is open: the main frame copies the view into the working text.
  void CopyViewBackAt(const char* message, std::string* viewAtMessage = nullptr) {
    prompter.onMessage = [this, message, viewAtMessage](const std::string& text) {
      if (text != message) return;
      if (viewAtMessage) *viewAtMessage = view.Text();
      CommandCopies(view.Text());
    };
  }
  // The instrument answers every frame but the end frame with ACK CR LF.
  static void AckEveryFrame(sim::SimInstrument& s) {
    for (;;) {
      const std::string frame = s.ReceiveUntil("\x03\r\n", 10000);
      if (frame.empty() || frame == kEndFrame) return;
      s.Send(kAck);
    }
  }
  void ExpectNormalEnd(int result) {
    EXPECT_EQ(result, 2);
    EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{vlink::kPromptUpload, vlink::kMsgDone}));
    EXPECT_TRUE(view.Enabled());
    EXPECT_FALSE(view.ReadOnly());
    EXPECT_FALSE(port.open);
    EXPECT_EQ(transferDone, 1);
  }
};

TEST_F(ComUploadTest, CodeFramesWithRepliesGoFrameByFrameAndTheViewShowsThem) {
  protol = 1;
  const std::string list = "1,TREE\r\n2,WALL\r\n";
  const std::string frames = PcodeFrames(list);
  ASSERT_EQ(frames.size(), 136u + 5u);
  view.Preset(list);
  sim.Play([&](sim::SimInstrument& s) {
    EXPECT_EQ(s.Receive(136, 10000), frames.substr(0, 136));
    s.Send(kAck);
    EXPECT_EQ(s.Receive(5, 10000), kEndFrame);  // no reply is read after the end frame
  });
  ExpectNormalEnd(Run(vlink::ComUploadPcodeThread, true));
  EXPECT_EQ(sim.Received(), frames);
  EXPECT_EQ(view.Text(), frames);  // the pieces sent, not the list
  EXPECT_EQ(Data(), frames);
}

struct ReplyCase {
  const char* name;
  std::string reply;  // empty: silence
  bool accepted;
};
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class FrameReply : public ComUploadTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(FrameReply, OnlyAckCrLfLetsTheUploadGoOn) {
  protol = 1;
  const std::string list = "7,TREE\r\n";
  const std::string frames = PcodeFrames(list);
  view.Preset(list);
  sim.Play([&](sim::SimInstrument& s) {
    EXPECT_EQ(s.Receive(136, 10000).size(), 136u);
    s.Send(GetParam().reply);
    if (GetParam().accepted) s.Receive(5, 10000);
  });
  const int result = Run(vlink::ComUploadPcodeThread, true);
  if (GetParam().accepted) {
    ExpectNormalEnd(result);
    return;
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{vlink::kPromptUpload, vlink::kMsgReplyError}));
  EXPECT_EQ(Data(), list);         // set back to the start text
  EXPECT_EQ(view.Text(), list);    // and shown again
  EXPECT_TRUE(view.Enabled());
  EXPECT_FALSE(port.open);
  EXPECT_EQ(transferDone, 1);
  EXPECT_EQ(sim.Received(), frames.substr(0, 136));
}

INSTANTIATE_TEST_SUITE_P(Replies, FrameReply,
                         ::testing::Values(ReplyCase{"AckCrLf", "\x06\r\n", true},
                                           ReplyCase{"NakCrLf", "\x15\r\n", false},
                                           ReplyCase{"AckAlone", "\x06", false},
                                           ReplyCase{"Silence", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reply error sets the working text back to the list the upload started from and shows it
// again before its message: a command while the box is open, or after it, copies the view into
// the working text, and the list must survive that so that the user can try again.
struct ReplyErrorCase {
  const char* name;
  int (*worker)(vlink::RunContext&);
  std::string list;
  std::function<void(sim::SimInstrument&)> refuse;  // the instrument's part up to the error
};
void PrintTo(const ReplyErrorCase& c, std::ostream* os) { *os << c.name; }

class ReplyError : public ComUploadTest, public ::testing::WithParamInterface<ReplyErrorCase> {};

TEST_P(ReplyError, ShowsTheListAgainBeforeItsMessageAndARetryWorks) {
  const ReplyErrorCase& c = GetParam();
  protol = 1;
  view.Preset(c.list);
  std::string viewAtMessage;
  CopyViewBackAt(vlink::kMsgReplyError, &viewAtMessage);
  sim.Play(c.refuse);
  EXPECT_EQ(Run(c.worker, true), 0);
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgReplyError);
  EXPECT_EQ(viewAtMessage, c.list);
  EXPECT_EQ(Data(), c.list);
  EXPECT_EQ(view.Text(), c.list);
  EXPECT_TRUE(view.Enabled());

  // The next command copies the view into the working text; the upload is tried again.
  prompter.onMessage = nullptr;
  const size_t before = prompter.Messages().size();
  sim.Play(AckEveryFrame);
  EXPECT_EQ(Run(c.worker, true), 2);
  const std::vector<std::string> messages = prompter.Messages();
  EXPECT_EQ(std::vector<std::string>(messages.begin() + long(before), messages.end()),
            (std::vector<std::string>{vlink::kPromptUpload, vlink::kMsgDone}));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, ReplyError,
    ::testing::Values(
        ReplyErrorCase{"CodeFrameNak", vlink::ComUploadPcodeThread, "1,TREE\r\n2,WALL\r\n",
                       [](sim::SimInstrument& s) {
                         s.ReceiveUntil("\x03\r\n", 10000);
                         s.Send("\x15\r\n");
                       }},
        ReplyErrorCase{"CoordinateFrameNak", vlink::ComUploadVxr100CoordThread,
                       "P1,TREE,100.000,200.000,10.000\r\nP2,WALL,1,2,3\r\n",
                       [](sim::SimInstrument& s) {
                         for (int frame = 0; frame < 3; ++frame) {
                           s.ReceiveUntil("\x03\r\n", 10000);
                           s.Send(frame < 2 ? kAck : "\x15\r\n");
                         }
                       }},
        // The answer to the first header frame comes late, after the display thread has shown
        // the still empty echo: the view was blank while the box was open.
        ReplyErrorCase{"LateHeaderNak", vlink::ComUploadVxr100CoordThread,
                       "P1,TREE,100.000,200.000,10.000\r\n",
                       [](sim::SimInstrument& s) {
                         s.ReceiveUntil("\x03\r\n", 10000);
                         platform::Sleep(1300);
                         s.Send("\x15\r\n");
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComUploadTest, Vxr100CoordinatesSendTheTwoHeaderFramesFirstAndNeverEchoThem) {
  protol = 1;
  const std::string list = "P1,TREE,100.000,200.000,10.000\r\n";
  const std::string frames = CoordFrames(list);
  view.Preset(list);
  sim.Play([&](sim::SimInstrument& s) {
    EXPECT_EQ(s.Receive(11, 10000), "\x02" "F00F000\x03\r\n"s);
    s.Send(kAck);
    EXPECT_EQ(s.Receive(44, 10000), "\x02" "Site1     +00001.000000200020-100000S113\x03\r\n"s);
    s.Send(kAck);
    EXPECT_EQ(s.Receive(136, 10000), frames.substr(0, 136));
    s.Send(kAck);
    EXPECT_EQ(s.Receive(5, 10000), kEndFrame);
  });
  ExpectNormalEnd(Run(vlink::ComUploadVxr100CoordThread, true));
  EXPECT_EQ(sim.Received(), std::string(vlink::kVxr100CoordHeader) + frames);
  EXPECT_EQ(view.Text(), frames);
}

TEST_F(ComUploadTest, WithoutHandshakeNothingIsReadAndEveryPieceStillGoes) {
  protol = 0;
  const std::string list = "P1,TREE,100.000,200.000,10.000\r\nP2,,1,2,3\r\n";
  view.Preset(list);
  sim.Play([&](sim::SimInstrument& s) { s.ReceiveUntil(kEndFrame, 10000); });
  ExpectNormalEnd(Run(vlink::ComUploadVxr100CoordThread, true));
  EXPECT_EQ(sim.Received(), std::string(vlink::kVxr100CoordHeader) + CoordFrames(list));
}

TEST_F(ComUploadTest, APieceOver150BytesGoesAs128And128And44EachWithItsReply) {
  protol = 1;
  const std::string frame = std::string(297, 'a') + "\x03\r\n";
  auto build = [&](const std::string&, std::string& send, std::string&) {
    send = frame;
    return true;
  };
  sim.Play([&](sim::SimInstrument& s) {
    for (size_t size : {128u, 128u, 44u}) {
      EXPECT_EQ(s.Receive(size, 10000).size(), size);
      EXPECT_EQ(s.ReceiveUntilQuiet(100, 1000), "");  // the next piece waits for the reply
      s.Send(kAck);
    }
  });
  auto ctx = Context();
  const int result = vlink::ComUploadFrames(*ctx, build, 0);
  sim.Join();
  ExpectNormalEnd(result);
  EXPECT_EQ(sim.Received(), frame);
  EXPECT_EQ(view.Text(), frame);
}

TEST_F(ComUploadTest, NoFrameEndMeansNothingIsSent) {
  protol = 1;
  auto build = [](const std::string&, std::string& send, std::string&) {
    send = "no frame end here\r\n";
    return true;
  };
  auto ctx = Context();
  ExpectNormalEnd(vlink::ComUploadFrames(*ctx, build, 0));
  EXPECT_EQ(sim.ReceiveUntilQuiet(100, 1000), "");
}

TEST_F(ComUploadTest, AnInvalidListShowsTheBuildersMessageBeforeAnyPrompt) {
  view.Preset("not a list\r\n");
  EXPECT_EQ(Run(vlink::ComUploadVxr100CoordThread, true), 0);
  EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"不是有效的ZEPH300格式!"});
  EXPECT_EQ(port.opens, 0);
  EXPECT_EQ(view.Text(), "not a list\r\n");
  EXPECT_TRUE(view.Enabled());
  EXPECT_EQ(transferDone, 1);
}

// Commands in the middle of an upload: the main frame copies the view into the working text, and
// the view may lag behind the pieces sent (the frame read it just before the run echoed the last
// one). The working text and the view still end up holding every piece sent.
struct CopyBackCase {
  const char* name;
  int (*worker)(vlink::RunContext&);
  std::string list;
  std::string (*echo)(const std::string& list);  // what the run echoes of the list
};
void PrintTo(const CopyBackCase& c, std::ostream* os) { *os << c.name; }

std::string NumberedLines(const char* format, int n) {
  std::string text;
  char line[64];
  for (int i = 1; i <= n; ++i) {
    std::snprintf(line, sizeof line, format, i, i, i * 3);
    text += line;
  }
  return text;
}

class CopyBackDuringUpload : public ComUploadTest, public ::testing::WithParamInterface<CopyBackCase> {};

TEST_P(CopyBackDuringUpload, LosesNoPieceSent) {
  const CopyBackCase& c = GetParam();
  view.Preset(c.list);
  int looks = 0;
  onSettingsRead = [&] {
    ++looks;
    if (looks != 3 && looks != 6 && looks != 7) return;
    const std::vector<std::string> shown = view.History();
    CommandCopies(shown.size() >= 2 ? shown[shown.size() - 2] : view.Text());  // one piece behind
  };
  sim.Play([](sim::SimInstrument& s) { s.ReceiveUntilQuiet(500, 20000); });
  EXPECT_EQ(Run(c.worker, true), 2);
  EXPECT_GE(looks, 7);
  EXPECT_EQ(Data(), c.echo(c.list));
  EXPECT_EQ(view.Text(), c.echo(c.list));
}

INSTANTIATE_TEST_SUITE_P(
    Uploads, CopyBackDuringUpload,
    ::testing::Values(
        CopyBackCase{"AlignmentLines", vlink::ComUploadAlignThread,
                     NumberedLines("line %d of %d, %d\r\n", 9),
                     [](const std::string& list) { return list; }},
        CopyBackCase{"CoordinateRecords", vlink::ComUploadVxr200CoordThread,
                     NumberedLines("P%d,C%d,%d.000,2.000,3.000\r\n", 9),
                     [](const std::string& list) { return vlink::BuildCoordRecords(list); }},
        CopyBackCase{"CodeFrames", vlink::ComUploadPcodeThread, NumberedLines("%d,CODE%d%d\r\n", 60),
                     [](const std::string& list) { return PcodeFrames(list); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComUploadTest, ABusyPortEndsTheRunAndItsDisplayThread) {
  platform::SerialPort holder;  // another program holds the port
  ASSERT_TRUE(holder.Open(sim.PortPath()));
  view.Preset("A\r\n");
  auto ctx = Context();
  ASSERT_TRUE(runs.Start([ctx] { vlink::ComUploadAlignThread(*ctx); },
                         [ctx] { vlink::DisplayRefreshThread(*ctx); }));
  EXPECT_TRUE(runs.WaitIdle(10000));
  EXPECT_EQ(prompter.Messages(), std::vector<std::string>{kPortOpenFailedMessage});
  EXPECT_EQ(view.Text(), "A\r\n");
  EXPECT_EQ(view.Sets() + view.Appends(), 0);
  EXPECT_TRUE(view.Enabled());
  EXPECT_EQ(transferDone, 1);
}

struct LinesCase {
  const char* name;
  std::string text;
  std::string sent;  // before EOT CR LF
};
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class AlignUpload : public ComUploadTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(AlignUpload, SendsEachLineThenEotCrLf) {
  protol = 1;  // the line sender reads nothing either way
  view.Preset(GetParam().text);
  sim.Play([&](sim::SimInstrument& s) { s.ReceiveUntil(GetParam().sent + kEndLine, 10000); });
  ExpectNormalEnd(Run(vlink::ComUploadAlignThread, true));
  EXPECT_EQ(sim.Received(), GetParam().sent + kEndLine);
  EXPECT_EQ(view.Text(), GetParam().sent);
  EXPECT_EQ(Data(), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AlignUpload,
    ::testing::Values(LinesCase{"Lines", "H1\r\nH2 a\rb\nc\r\n", "H1\r\nH2 a\rb\nc\r\n"},
                      LinesCase{"LastLineWithoutCrLf", "L1\r\nL2", "L1\r\nL2"},
                      LinesCase{"LongLine", std::string(600, 'x') + "\r\nend\r\n",
                                std::string(600, 'x') + "\r\nend\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComUploadTest, CoordinateRecordsGoLineByLineThenEotCrLf) {
  protol = 1;
  const std::string list = "P1,TREE,100.000,200.000,10.000\r\nP2,,1,2,3\r\n";
  const std::string records = vlink::BuildCoordRecords(list);
  view.Preset(list);
  sim.Play([&](sim::SimInstrument& s) { s.ReceiveUntil(kEndLine, 10000); });
  ExpectNormalEnd(Run(vlink::ComUploadVxr200CoordThread, true));
  EXPECT_EQ(sim.Received(), records + kEndLine);
  EXPECT_EQ(view.Text(), records);
}

TEST_F(ComUploadTest, CodeRecordsOfTheFirstLine) {
  view.Preset("TREE,WALL\r\nPOST\r\n");
  sim.Play([&](sim::SimInstrument& s) { s.ReceiveUntil(kEndLine, 10000); });
  ExpectNormalEnd(Run(vlink::ComUploadVxr200CodeThread, true));
  EXPECT_EQ(sim.Received(), "/Dh TREE\r\n/Dh WALL\r\n" + kEndLine);
}

// How a list ends: a last line without CR LF is a record like the others; blanks, tabs and a DOS
// end-of-file byte after the last CR LF are no line and send nothing.
struct ListEndCase {
  const char* name;
  std::string list;
  std::string records;
};
void PrintTo(const ListEndCase& c, std::ostream* os) { *os << c.name; }

const std::string kRecordP1 = "/Dg 200.000,100.000,10.000,P1,TREE\r\n";
const ListEndCase kListEnds[] = {
    {"LastLineWithoutCrLf", "P1,TREE,100.000,200.000,10.000\r\nP2,WALL,1,2,3",
     kRecordP1 + "/Dg 2,1,3,P2,WALL\r\n"},
    {"BlankAndTabAfterTheLastLine", "P1,TREE,100.000,200.000,10.000\r\n \t", kRecordP1},
    {"EndOfFileByteAfterTheLastLine", "P1,TREE,100.000,200.000,10.000\r\n\x1a", kRecordP1},
};

class ListEnds : public ComUploadTest, public ::testing::WithParamInterface<ListEndCase> {};

TEST_P(ListEnds, EveryLineIsSentAndNothingElse) {
  view.Preset(GetParam().list);
  sim.Play([&](sim::SimInstrument& s) { s.ReceiveUntil(kEndLine, 10000); });
  ExpectNormalEnd(Run(vlink::ComUploadVxr200CoordThread, true));
  EXPECT_EQ(sim.Received(), GetParam().records + kEndLine);
  EXPECT_EQ(view.Text(), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(Coordinates, ListEnds, ::testing::ValuesIn(kListEnds),
                         [](const auto& info) { return std::string(info.param.name); });

std::string FortyPointsOneWithoutItsCode() {
  std::string list;
  for (int k = 1; k <= 40; ++k)
    list += "P" + std::to_string(k) + (k == 17 ? "" : ",TREE") + ",1.000,2.000,3.000\r\n";
  return list;
}

// A text that would send nothing but the end line is refused before the prompt: no port is
// opened, nothing goes out, and the view, its caret and its undo stay as they were, also while
// the display thread looks (the user reads the message for more than its first second).
struct RefusalCase {
  const char* name;
  int (*worker)(vlink::RunContext&);
  std::string text;
  const char* message;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class NothingToSend : public ComUploadTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(NothingToSend, IsRefusedBeforeThePrompt) {
  const RefusalCase& c = GetParam();
  view.Preset(c.text);
  prompter.onMessage = [](const std::string&) { platform::Sleep(1300); };
  EXPECT_EQ(Run(c.worker, true), 0);
  EXPECT_EQ(prompter.Messages(), std::vector<std::string>{c.message});
  EXPECT_EQ(port.opens, 0);
  EXPECT_EQ(sim.ReceiveUntilQuiet(100, 1000), "");
  EXPECT_EQ(view.Text(), c.text);
  EXPECT_EQ(view.Sets() + view.Appends(), 0);
  EXPECT_TRUE(view.Enabled());
  EXPECT_FALSE(view.ReadOnly());
  EXPECT_EQ(transferDone, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Uploads, NothingToSend,
    ::testing::Values(
        RefusalCase{"CoordinatesWithoutAListLine", vlink::ComUploadVxr200CoordThread,
                    "not,a,list\r\nP1,TREE,1,2\r\n", "不是有效的ZEPH300格式!"},
        RefusalCase{"FortyPointsOneWithoutItsCode", vlink::ComUploadVxr200CoordThread,
                    FortyPointsOneWithoutItsCode(), "不是有效的ZEPH300格式!"},
        RefusalCase{"CodesWithAnEmptyFirstLine", vlink::ComUploadVxr200CodeThread, "\r\nTREE,WALL\r\n",
                    "没有数据!"},
        RefusalCase{"AlignmentOfAnEmptyView", vlink::ComUploadAlignThread, "", "没有数据!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComUploadTest, HangUpDuringAnUploadEndsItAsAReplyError) {
  rowDelay = 200;
  const std::string text = "L1\r\nL2\r\nL3\r\n";
  view.Preset(text);
  sim.Play([&](sim::SimInstrument& s) {
    EXPECT_EQ(s.ReceiveUntil("L1\r\n", 10000), "L1\r\n");
    s.HangUp();
  });
  std::string viewAtMessage;
  CopyViewBackAt(vlink::kMsgReplyError, &viewAtMessage);
  EXPECT_EQ(Run(vlink::ComUploadAlignThread, true), 0);
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgReplyError);
  EXPECT_EQ(viewAtMessage, text);
  EXPECT_EQ(Data(), text);
  EXPECT_EQ(view.Text(), text);
  EXPECT_TRUE(view.Enabled());
  EXPECT_FALSE(port.open);
  EXPECT_EQ(transferDone, 1);
}

}  // namespace
