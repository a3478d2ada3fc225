// Serial runs against a hostile line: the cable pulled in the middle of a download and of an
// upload, an instrument that never sends its end byte, and every byte value in every position of
// a download. In each the run ends with its message, the working text keeps every byte received,
// and the next run works.
#include "formats/Vxr100.h"
#include "link/ComDownload.h"
#include "link/ComUpload.h"
#include "platform/Tick.h"
#include "tests/link/RunFixture.h"

namespace {

using test::RunFixture;
using namespace std::string_literals;

class TransferFaultsTest : public RunFixture {
 protected:
  // A short VXR200/250 download on the instrument now behind the port: the program still works.
  void ExpectNextDownloadWorks(sim::SimInstrument& instrument) {
    const size_t before = prompter.Messages().size();
    instrument.Play([&](sim::SimInstrument& s) {
      ASSERT_TRUE(WaitForPurges(2));
      s.Send("08KI,next\r\n\x03");
    });
    EXPECT_EQ(Run(vlink::ComDownloadVxr200Thread, false), 1);
    instrument.Join();
    EXPECT_EQ(Data(), "08KI,next\r\n\x03");
    const std::vector<std::string> messages = prompter.Messages();
    ASSERT_EQ(messages.size(), before + 2);
    EXPECT_EQ(messages.back(), vlink::kMsgReceived);
    EXPECT_TRUE(view.Enabled());
    EXPECT_FALSE(port.open);
  }

  // The downloads' purges of both queues seen so far reach n (each download makes one).
  bool WaitForPurges(int n) {
    for (int i = 0; i < 2000; ++i) {
      if (port.bothPurges.load() >= n) return true;
      platform::Sleep(5);
    }
    return false;
  }
};

// Every byte value in every position of the stream: 255 rotations of all values but the end
// byte, then the end byte.
std::string AllBytesInEveryPosition(char endByte) {
  std::string values;
  for (int b = 0; b < 256; ++b)
    if (char(b) != endByte) values += char(b);
  std::string stream;
  for (size_t r = 0; r < values.size(); ++r) stream += values.substr(r) + values.substr(0, r);
  return stream + endByte;
}

TEST_F(TransferFaultsTest, Vxr100EveryByteValueInEveryPositionReachesTheWorkingTextInOrder) {
  protol = 1;  // each ETX in the stream is acknowledged
  view.keepHistory = false;
  const std::string sent = AllBytesInEveryPosition(formats::kEot);
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_EQ(s.Receive(1, 10000), "\x05");
    s.Send(sent);
    s.ReceiveUntilQuiet(500, 20000);
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr100Thread, false), 1);
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgReceived);
  EXPECT_EQ(Data(), sent);
  EXPECT_EQ(view.Text(), sent);
  EXPECT_EQ(sim.Received(), "\x05" + std::string(255, '\x06'));  // ENQ, then one ACK per ETX
}

TEST_F(TransferFaultsTest, Vxr200EveryByteValueInEveryPositionReachesTheWorkingTextInOrder) {
  view.keepHistory = false;
  const std::string sent = AllBytesInEveryPosition(formats::kEtx);
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_TRUE(port.purged.Wait());
    s.Send(sent);
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr200Thread, false), 1);
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgReceived);
  EXPECT_EQ(Data(), sent);
  EXPECT_EQ(view.Text(), sent);
  EXPECT_EQ(sim.Received(), "");
}

TEST_F(TransferFaultsTest, CablePulledDuringADownloadKeepsWhatCameAndTheNextRunWorks) {
  receiveTimeOut = 60000;  // the hang-up, not the time-out, must end it
  std::string sent;
  for (int i = 0; i < 400; ++i) sent += "line " + std::to_string(i) + " \x02\x01\xff\x80\r\n";
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_TRUE(WaitForPurges(1));
    s.Send(sent.substr(0, sent.size() / 2));
    ASSERT_TRUE(port.firstRead.Wait());
    s.Send(sent.substr(sent.size() / 2, 100));
    s.HangUp();  // in the middle of the stream
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr100Thread, false), 0);
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgTimeOut);
  const std::string received = port.ReadBytes();
  EXPECT_FALSE(received.empty());
  EXPECT_EQ(sent.compare(0, received.size(), received), 0);  // what came, in order
  EXPECT_EQ(Data(), received);                               // all of it kept
  EXPECT_TRUE(view.Enabled());
  EXPECT_FALSE(view.ReadOnly());
  EXPECT_FALSE(port.open);
  EXPECT_EQ(transferDone, 1);

  sim::SimInstrument plugged;  // the cable in again, to an instrument behind a new line
  folder.Relink(plugged.PortPath());
  ExpectNextDownloadWorks(plugged);
}

TEST_F(TransferFaultsTest, CablePulledDuringAFrameUploadEndsItAndTheNextRunWorks) {
  protol = 1;
  std::string list;
  for (int i = 1; i <= 30; ++i) list += std::to_string(i) + ",CODE" + std::to_string(i) + "\r\n";
  std::string frames;
  ASSERT_TRUE(formats::BuildPcodeFrames(list, frames).ok);
  ASSERT_GT(frames.size(), 2 * 136u);  // pulled before the last frame
  view.Preset(list);
  sim.Play([&](sim::SimInstrument& s) {
    EXPECT_EQ(s.Receive(136, 10000), frames.substr(0, 136));
    s.Send("\x06\r\n");
    EXPECT_EQ(s.Receive(136, 10000).size(), 136u);
    s.HangUp();  // pulled while the instrument should answer the second frame
  });
  EXPECT_EQ(Run(vlink::ComUploadPcodeThread, true), 0);
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgReplyError);
  EXPECT_EQ(Data(), list);  // set back to the start text: the list is not lost
  EXPECT_TRUE(view.Enabled());
  EXPECT_FALSE(port.open);
  EXPECT_EQ(transferDone, 1);

  sim::SimInstrument plugged;
  folder.Relink(plugged.PortPath());
  view.Preset("A\r\nB\r\n");
  plugged.Play([](sim::SimInstrument& s) { s.ReceiveUntil("\x04\r\n", 10000); });
  EXPECT_EQ(Run(vlink::ComUploadAlignThread, true), 2);
  plugged.Join();
  EXPECT_EQ(plugged.Received(), "A\r\nB\r\n\x04\r\n");
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgDone);
}

TEST_F(TransferFaultsTest, TenMegabytesWithoutAnEndByteEndByTimeOutAndLoseNothing) {
  view.keepHistory = false;
  std::string sent;
  sent.reserve(10u << 20);
  // Lines of text and bytes of every value but the end byte (EOT), so line feeds make progress
  // steps all along.
  for (int i = 0; sent.size() < (10u << 20); ++i) {
    sent += std::to_string(i);
    sent += " \x01\x02\x03\x05\x06\x7f\x80\xa1\xa2\xfe\xff\0 data\r\n"s;
  }
  sent.resize(10u << 20);
  sim.Play([&](sim::SimInstrument& s) {
    ASSERT_TRUE(WaitForPurges(1));
    s.Send(sent);  // then silence
  });
  EXPECT_EQ(Run(vlink::ComDownloadVxr100Thread, false), 0);
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgTimeOut);
  EXPECT_EQ(Data().size(), sent.size());
  EXPECT_TRUE(Data() == sent);  // (not EXPECT_EQ: a 10 MB diff helps nobody)
  EXPECT_TRUE(view.Enabled());
  EXPECT_FALSE(port.open);
  EXPECT_EQ(transferDone, 1);

  ExpectNextDownloadWorks(sim);
}

}  // namespace
