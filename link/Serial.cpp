#include "link/Serial.h"

#include <sys/stat.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "link/LinkSettings.h"

const char* const kPortOpenFailedMessage = "不存在该端口,或者COM端口被占用!";

namespace {

// Where the user's own port links live: <config>/vistrel/ports.
std::string PortLinkFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/vistrel/ports";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/vistrel/ports";
  return {};
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

platform::SerialParity ParityFor(int checkBit) {
  switch (checkBit) {
    case 0: return platform::SerialParity::None;
    case 1: return platform::SerialParity::Odd;
    case 2: return platform::SerialParity::Even;
    case 3: return platform::SerialParity::Mark;
    case 4: return platform::SerialParity::Space;
    default: return platform::SerialParity::Unchanged;
  }
}

// The stop-bit code: 0 one stop bit; 1 (shown as "2") and 2 two stop bits, since the line has
// no one and a half. Other codes leave the port as it was.
int StopBitsFor(int stopBit) {
  switch (stopBit) {
    case 0: return 1;
    case 1:
    case 2: return 2;
    default: return 0;
  }
}

}  // namespace

std::string ResolveComPort(std::string_view name) {
  if (name.size() < 4 || name.size() > 6 || name.substr(0, 3) != "COM") return {};
  std::string_view digits = name.substr(3);
  if (digits[0] == '0') return {};
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return {};
    n = n * 10 + (c - '0');
  }
  std::string folder = PortLinkFolder();
  if (!folder.empty()) {
    std::string link = folder + "/" + std::string(name);
    if (Exists(link)) return link;
  }
  for (const char* prefix : {"/dev/ttyUSB", "/dev/ttyS"}) {
    std::string device = prefix + std::to_string(n - 1);
    if (Exists(device)) return device;
  }
  return {};
}

CSerial::CSerial() { std::memset(m_szPort, 0, sizeof m_szPort); }

CSerial::~CSerial() { m_hComm.Close(); }

bool CSerial::Open(vlink::IPrompter& prompter) {
  // A worker opens the port while the parameter dialog may change the settings.
  const COM_SETTING setting = SnapshotComSetting();
  std::string port = ComPortText(setting);
  std::memset(m_szPort, 0, sizeof m_szPort);
  std::memcpy(m_szPort, port.data(), std::min(port.size(), sizeof m_szPort - 1));

  // A run still holds the port: its handle must not be replaced under it.
  if (m_hComm.IsOpen()) {
    prompter.Message(kPortOpenFailedMessage);
    return false;
  }
  std::string device = ResolveComPort(port);
  if (device.empty() || !m_hComm.Open(device)) {
    prompter.Message(kPortOpenFailedMessage);
    return false;
  }

  m_hComm.SetQueueSizes(4096, 4096);

  platform::SerialLineSettings line;
  line.baudRate = setting.Baudrate;
  line.dataBits = setting.DataBit;
  line.parity = ParityFor(setting.CheckBit);
  line.stopBits = StopBitsFor(setting.StopBit);
  m_hComm.SetLine(line);  // what the driver refuses stays as it was; the port is still usable

  platform::SerialTimeouts timeouts;
  timeouts.readInterval = 100;
  timeouts.readTotalMultiplier = 800;
  timeouts.readTotalConstant = 5000;
  timeouts.writeTotalMultiplier = 800;
  timeouts.writeTotalConstant = 800;
  m_hComm.SetTimeouts(timeouts);
  return true;
}
