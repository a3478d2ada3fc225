// The serial port on a real pseudo-terminal: the simulated instrument holds the far side.
#include "platform/SerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/sim/SimInstrument.h"

namespace {

class SerialPortTest : public ::testing::Test {
 protected:
  // The instrument is declared before the port, so the port is destroyed first and closes while
  // the far side still exists.
  sim::SimInstrument instrument;
  platform::SerialPort port;
};

TEST_F(SerialPortTest, BytesMoveBothWaysWithWaitingCountAndPurge) {
  ASSERT_TRUE(port.Open(instrument.PortPath()));

  EXPECT_EQ(port.BytesWaiting(), 0);
  // Nothing has been sent yet, so a 20 ms wait times out.
  EXPECT_EQ(port.WaitForInput(20), platform::SerialPort::WaitResult::Timeout);
  instrument.Send(std::string("\x02" "ABC\r\n\x03", 7));
  ASSERT_EQ(port.WaitForInput(5000), platform::SerialPort::WaitResult::Ready);
  // The count may trail the first byte; wait until all seven are in.
  for (int i = 0; i < 500 && port.BytesWaiting() < 7; ++i) port.WaitForInput(10);
  ASSERT_EQ(port.BytesWaiting(), 7);
  char buf[512] = {};
  ASSERT_EQ(port.Read(buf, 7), 7);
  EXPECT_EQ(std::string(buf, 7), std::string("\x02" "ABC\r\n\x03", 7));

  // A 136-byte frame starting with 0x02 must reach the far side whole.
  std::string frame(136, 'F');
  frame[0] = '\x02';
  ASSERT_EQ(port.Write(frame.data(), frame.size()), 136);
  EXPECT_EQ(instrument.Receive(136, 5000), frame);

  instrument.Send("stale");
  ASSERT_EQ(port.WaitForInput(5000), platform::SerialPort::WaitResult::Ready);
  // With the first flag set, the purge drops the pending stale bytes, so nothing is left waiting.
  EXPECT_TRUE(port.Purge(true, false));
  EXPECT_EQ(port.BytesWaiting(), 0);
  EXPECT_TRUE(port.Purge(true, true));
}

TEST_F(SerialPortTest, ReadsEndOnTheIntervalOrTheTotalTime) {
  ASSERT_TRUE(port.Open(instrument.PortPath()));
  platform::SerialTimeouts to;
  to.readInterval = 50;
  to.readTotalConstant = 60000;
  port.SetTimeouts(to);
  instrument.Send("ACK");
  char buf[64];
  auto start = std::chrono::steady_clock::now();
  // Three bytes then silence: the interval ends the read long before the total.
  EXPECT_EQ(port.Read(buf, sizeof buf), 3);
  // The read takes well under the 60-second total, which shows that the 50 ms gap after "ACK"
  // ended it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

  to.readInterval = 0;
  to.readTotalConstant = 30;
  to.readTotalMultiplier = 1;
  port.SetTimeouts(to);
  // With the interval off, only the total time limits the read, and since nothing was sent it
  // returns 0.
  EXPECT_EQ(port.Read(buf, 3), 0) << "nothing arrived within the total time";
}

TEST_F(SerialPortTest, AWriteTheFarSideDoesNotTakeStopsAtItsTimeLimit) {
  ASSERT_TRUE(port.Open(instrument.PortPath()));
  platform::SerialTimeouts to;
  to.writeTotalConstant = 50;
  port.SetTimeouts(to);
  // Nobody reads the far side, so the 4 MiB write stalls once the terminal buffers fill. The 50 ms
  // write limit then ends it with a partial count.
  std::vector<char> big(4 * 1024 * 1024, 'x');  // far more than the terminal buffers
  long written = port.Write(big.data(), big.size());
  EXPECT_GE(written, 0);
  EXPECT_LT(written, static_cast<long>(big.size()));
}

TEST_F(SerialPortTest, AHangUpOfTheFarSideIsSeen) {
  ASSERT_TRUE(port.Open(instrument.PortPath()));
  EXPECT_FALSE(port.HungUp());
  instrument.HangUp();
  // Once the far side hangs up, the wait reports HangUp rather than Ready, and after that both
  // reads and writes fail with -1.
  EXPECT_EQ(port.WaitForInput(5000), platform::SerialPort::WaitResult::HangUp);
  EXPECT_TRUE(port.HungUp());
  char buf[8];
  EXPECT_EQ(port.Read(buf, sizeof buf), -1);
  EXPECT_EQ(port.Write("x", 1), -1);
}

TEST_F(SerialPortTest, AClosedPortRefusesEverything) {
  char buf[4];
  EXPECT_EQ(port.Read(buf, 4), -1);
  EXPECT_EQ(port.Write("x", 1), -1);
  EXPECT_EQ(port.BytesWaiting(), -1);
  EXPECT_FALSE(port.Purge(true, true));
  // On a port that was never opened, every call fails: -1, false or Error. HungUp stays false, and
  // Close must be harmless.
  EXPECT_EQ(port.WaitForInput(0), platform::SerialPort::WaitResult::Error);
  EXPECT_FALSE(port.HungUp());
  port.Close();
}

}  // namespace
