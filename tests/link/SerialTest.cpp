// CSerial and the serial layer on a real pseudo-terminal: the test holds the master side (the
// instrument's end of the cable) and links it as the user's COM7. The port under it:
// tests/platform/SerialPortTest.cpp.
#include "link/Serial.h"

#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/LinkSettings.h"
#include "platform/SerialPort.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using linktest::RecordingPrompter;
const std::string kOpenFailed = "不存在该端口,或者COM端口被占用!";

class SerialTest : public filetest::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    char name[256] = {};
    ASSERT_EQ(::openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
    m_slaveName = name;
    ASSERT_EQ(std::system(("mkdir -p '" + m_dir + "/config/vistrel/ports'").c_str()), 0);
    m_portLink = m_dir + "/config/vistrel/ports/COM7";
    ASSERT_EQ(::symlink(m_slaveName.c_str(), m_portLink.c_str()), 0);
    m_saved = g_ComSetting;
    g_ComSetting = kDefaultComSetting;
    std::strcpy(g_ComSetting.COMPort, "COM7");
  }
  void TearDown() override {
    g_ComSetting = m_saved;
    if (m_master >= 0) ::close(m_master);
    if (m_slave >= 0) ::close(m_slave);
    TempFolderTest::TearDown();
  }

  // Sends bytes from the instrument's side.
  void InstrumentSends(const std::string& bytes) {
    ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  termios SlaveAttributes() {
    termios t{};
    EXPECT_EQ(::tcgetattr(m_slave, &t), 0);
    return t;
  }
  int ExclusiveFlag() {
    int excl = -1;
    EXPECT_EQ(::ioctl(m_slave, TIOCGEXCL, &excl), 0);
    return excl;
  }

  int m_master = -1;
  int m_slave = -1;
  std::string m_slaveName;
  std::string m_portLink;
  COM_SETTING m_saved{};
};

TEST_F(SerialTest, PortNamesResolveOnlyFromComAndANumber) {
  EXPECT_EQ(ResolveComPort("COM7"), m_portLink);
  // Names that must never reach the file system, whatever the settings file holds.
  for (const char* name : {"", "COM", "COMx", "COM7x", "com7", "COM07", "COM0", "COM-1", "LPT1",
                           "/dev/tty", "../COM7", "COM 7", "COM1234", "COM7/..", "ttyS0"}) {
    EXPECT_EQ(ResolveComPort(name), "") << name;
  }
  // Without a link of the user's, COMn falls back to the devices; none of these exist.
  EXPECT_EQ(ResolveComPort("COM999"), "");
  if (filetest::FileExists("/dev/ttyS0") && !filetest::FileExists("/dev/ttyUSB0")) {
    EXPECT_EQ(ResolveComPort("COM1"), "/dev/ttyS0");
  }
}

TEST_F(SerialTest, OpenAppliesTheSettingsTimeoutsAndRawMode) {
  g_ComSetting.Baudrate = 9600;
  g_ComSetting.DataBit = 7;
  g_ComSetting.CheckBit = 1;
  g_ComSetting.StopBit = 1;
  CSerial serial;
  RecordingPrompter prompter;
  ASSERT_TRUE(serial.Open(prompter));
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_STREQ(serial.m_szPort, "COM7");
  ASSERT_TRUE(serial.m_hComm.IsOpen());

  // What a pseudo-terminal keeps: speed and stop bits, raw mode, no flow control.
  termios t = SlaveAttributes();
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B9600));
  EXPECT_EQ(::cfgetispeed(&t), static_cast<speed_t>(B9600));
  EXPECT_TRUE(t.c_cflag & CSTOPB) << "the choice \"2\" gives two stop bits";
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL));
  EXPECT_FALSE(t.c_oflag & OPOST);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);

  // What a pseudo-terminal does not keep is checked by what was asked for.
  const termios& asked = serial.m_hComm.RequestedAttributes();
  EXPECT_EQ(asked.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
  EXPECT_TRUE(asked.c_cflag & PARENB);
  EXPECT_TRUE(asked.c_cflag & PARODD);
  EXPECT_FALSE(asked.c_iflag & INPCK) << "received bytes are not parity-checked";
  EXPECT_TRUE(asked.c_cflag & CLOCAL);
  EXPECT_TRUE(asked.c_cflag & CREAD);

  const platform::SerialTimeouts& to = serial.m_hComm.GetTimeouts();
  EXPECT_EQ(to.readInterval, 100u);
  EXPECT_EQ(to.readTotalMultiplier, 800u);
  EXPECT_EQ(to.readTotalConstant, 5000u);
  EXPECT_EQ(to.writeTotalMultiplier, 800u);
  EXPECT_EQ(to.writeTotalConstant, 800u);
  EXPECT_EQ(serial.m_hComm.InputQueueSize(), 4096u);
  EXPECT_EQ(serial.m_hComm.OutputQueueSize(), 4096u);
}

TEST_F(SerialTest, LineSettingCodesReachThePort) {
  struct Case {
    int dataBit, checkBit, stopBit;
    tcflag_t size;
    bool parenb, parodd, cstopb;
  };
  const Case cases[] = {
      {8, 0, 0, CS8, false, false, false},
      {7, 2, 0, CS7, true, false, false},
      {8, 1, 1, CS8, true, true, true},
      {7, 0, 2, CS7, false, false, true},
  };
  for (const Case& c : cases) {
    g_ComSetting.DataBit = static_cast<int8_t>(c.dataBit);
    g_ComSetting.CheckBit = static_cast<int8_t>(c.checkBit);
    g_ComSetting.StopBit = static_cast<int8_t>(c.stopBit);
    CSerial serial;
    RecordingPrompter prompter;
    ASSERT_TRUE(serial.Open(prompter));
    const termios& asked = serial.m_hComm.RequestedAttributes();
    SCOPED_TRACE(testing::Message() << c.dataBit << "/" << c.checkBit << "/" << c.stopBit);
    EXPECT_EQ(asked.c_cflag & CSIZE, c.size);
    EXPECT_EQ((asked.c_cflag & PARENB) != 0, c.parenb);
    EXPECT_EQ((asked.c_cflag & PARODD) != 0, c.parodd);
    EXPECT_EQ((asked.c_cflag & CSTOPB) != 0, c.cstopb);
    EXPECT_EQ((SlaveAttributes().c_cflag & CSTOPB) != 0, c.cstopb);
  }
}

TEST_F(SerialTest, AnUnknownSpeedOpensAndLeavesTheSpeedAsItWas) {
  termios t = SlaveAttributes();
  ::cfsetspeed(&t, B4800);
  ASSERT_EQ(::tcsetattr(m_slave, TCSANOW, &t), 0);
  for (int baud : {0, 14400}) {
    g_ComSetting.Baudrate = baud;
    CSerial serial;
    RecordingPrompter prompter;
    EXPECT_TRUE(serial.Open(prompter)) << baud;
    termios now = SlaveAttributes();
    EXPECT_EQ(::cfgetospeed(&now), static_cast<speed_t>(B4800)) << baud;
  }
}

TEST_F(SerialTest, ASecondOpenerFailsWithTheMessage) {
  CSerial first;
  RecordingPrompter prompter;
  ASSERT_TRUE(first.Open(prompter));

  // Another object of this process.
  CSerial second;
  EXPECT_FALSE(second.Open(prompter));
  EXPECT_FALSE(second.m_hComm.IsOpen());
  EXPECT_EQ(prompter.Messages(), std::vector<std::string>{kOpenFailed});

  // The same object again, while a run still holds it: the open port is left alone.
  int fd = first.m_hComm.Fd();
  EXPECT_FALSE(first.Open(prompter));
  EXPECT_EQ(first.m_hComm.Fd(), fd);
  EXPECT_EQ(prompter.Messages().size(), 2u);

  // Another process (root included: the lock holds where the exclusive flag does not).
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::SerialPort port;
    ::_exit(port.Open(m_portLink) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "another process opened the port";

  // The failed openers did not loosen the holder's exclusive flag.
  EXPECT_EQ(ExclusiveFlag(), 1);
  InstrumentSends("x");
  EXPECT_EQ(first.m_hComm.WaitForInput(5000), platform::SerialPort::WaitResult::Ready);
}

TEST_F(SerialTest, PortsThatCannotOpenFailWithTheMessage) {
  std::string regularFile = Path("notatty");
  filetest::WriteWholeFile(regularFile, "x");
  ASSERT_EQ(::symlink(regularFile.c_str(), (m_dir + "/config/vistrel/ports/COM8").c_str()), 0);
  ASSERT_EQ(::symlink(Path("gone").c_str(), (m_dir + "/config/vistrel/ports/COM9").c_str()), 0);
  // A missing port, a link to something that is not a terminal, a dangling link, names that
  // are not ports, and a name too long for the field.
  for (const char* port : {"COM99", "COM8", "COM9", "/tmp/x", "LPT1", ""}) {
    std::memset(g_ComSetting.COMPort, 0, sizeof g_ComSetting.COMPort);
    std::strcpy(g_ComSetting.COMPort, port);
    CSerial serial;
    RecordingPrompter prompter;
    EXPECT_FALSE(serial.Open(prompter)) << port;
    EXPECT_FALSE(serial.m_hComm.IsOpen());
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{kOpenFailed}) << port;
    EXPECT_STREQ(serial.m_szPort, port);
  }
  std::memcpy(g_ComSetting.COMPort, "COM7777", 7);  // fills the field, no NUL
  CSerial serial;
  RecordingPrompter prompter;
  EXPECT_FALSE(serial.Open(prompter));
  EXPECT_STREQ(serial.m_szPort, "COM7777");
  EXPECT_EQ(prompter.Messages(), std::vector<std::string>{kOpenFailed});
}

TEST_F(SerialTest, ClosingReleasesThePortForTheNextOpener) {
  RecordingPrompter prompter;
  {
    CSerial serial;
    ASSERT_TRUE(serial.Open(prompter));
    EXPECT_EQ(ExclusiveFlag(), 1);
    // A run closes the handle itself; the destructor then closes nothing.
    serial.m_hComm.Close();
    EXPECT_FALSE(serial.m_hComm.IsOpen());
    EXPECT_EQ(ExclusiveFlag(), 0);
    ASSERT_TRUE(serial.Open(prompter));
  }  // left open by its run: closed at destruction
  EXPECT_EQ(ExclusiveFlag(), 0) << "a pseudo-terminal would stay exclusive for the next user";
  CSerial next;
  EXPECT_TRUE(next.Open(prompter));
  EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace
