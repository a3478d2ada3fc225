// Serial uploads against a simulated instrument on a real pseudo-terminal.
#include "link/ComUpload.h"

#include "formats/Vxr100.h"
#include "link/UploadRecords.h"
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
  EXPECT_EQ(Data(), list);                     // set back to the start text
  EXPECT_EQ(view.Text(), frames.substr(0, 136));  // the view keeps what was echoed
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
    ::testing::Values(LinesCase{"Empty", "", ""},
                      LinesCase{"Lines", "H1\r\nH2 a\rb\nc\r\n", "H1\r\nH2 a\rb\nc\r\n"},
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

TEST_F(ComUploadTest, NoRecordsSendsTheEndLineAlone) {
  view.Preset("not,a,list\r\n");
  sim.Play([&](sim::SimInstrument& s) { s.ReceiveUntil(kEndLine, 10000); });
  ExpectNormalEnd(Run(vlink::ComUploadVxr200CoordThread, true));
  EXPECT_EQ(sim.Received(), kEndLine);
}

TEST_F(ComUploadTest, HangUpDuringAnUploadEndsItAsAReplyError) {
  rowDelay = 200;
  const std::string text = "L1\r\nL2\r\nL3\r\n";
  view.Preset(text);
  sim.Play([&](sim::SimInstrument& s) {
    EXPECT_EQ(s.ReceiveUntil("L1\r\n", 10000), "L1\r\n");
    s.HangUp();
  });
  EXPECT_EQ(Run(vlink::ComUploadAlignThread, true), 0);
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgReplyError);
  EXPECT_EQ(Data(), text);
  EXPECT_TRUE(view.Enabled());
  EXPECT_FALSE(port.open);
  EXPECT_EQ(transferDone, 1);
}

}  // namespace
