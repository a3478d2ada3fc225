// Loading the link settings from any "qrv_cfg.ini": each record comes whole from the file or
// whole from its defaults; a saved record loads back unchanged; the entry readers stay in range.
#include <fuzzer/FuzzedDataProvider.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzKit.h"
#include "link/LinkSettings.h"
#include "platform/PrivateProfile.h"
#include "tests/link/SettingsRecords.h"

namespace {

using linktest::SameRecord;

// What the settings loader can see of the file: at most 10 sections, in a list that fits its
// buffer.
bool SectionsReadable() {
  std::vector<char> buffer(1 << 16);
  const uint32_t n = platform::GetPrivateProfileSectionNames(
      buffer.data(), static_cast<uint32_t>(buffer.size()), kSettingsIniPath);
  int sections = 0;
  for (uint32_t i = 0; i < n; ++i)
    if (buffer[i] == '\0') ++sections;
  return sections <= 10 && n < 2000;
}

// LeadingInt as strtoll reads the same digits, held at the int range.
long long ExpectedLeadingInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    n = std::min<long long>(n * 10 + (text[i] - '0'), 1LL << 40);
  if (negative) n = -n;
  return std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, n));
}

}  // namespace

namespace {

// The settings file is relative to the current directory; the fuzzer's own paths are relative
// to the directory it was started in. Each run works in a temporary directory and goes back.
int g_startDir = -1;
int g_workDir = -1;

struct InWorkDir {
  InWorkDir() {
    if (fchdir(g_workDir) != 0) std::abort();
  }
  ~InWorkDir() {
    if (fchdir(g_startDir) != 0) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = fuzzkit::ScratchFolder("settings_fuzz");
  g_startDir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  g_workDir = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (g_startDir < 0 || g_workDir < 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InWorkDir inWorkDir;
  FuzzedDataProvider fdp(data, size);
  fuzzkit::WriteWholeFile(kSettingsIniPath, fdp.ConsumeRandomLengthString(2048));

  // Loading: whole from the file or whole from the defaults.
  COM_SETTING probeCom;
  std::memset(&probeCom, 0xA5, sizeof probeCom);
  USB_SETTING probeUsb;
  std::memset(&probeUsb, 0xA5, sizeof probeUsb);
  const int comCount = LoadComSetting(CIniFile(kSettingsIniPath), &probeCom);
  const int usbCount = LoadUsbSetting(CIniFile(kSettingsIniPath), &probeUsb);
  LoadLinkSettings();
  if (comCount == 0) {
    if (!SameRecord(g_ComSetting, kDefaultComSetting)) std::abort();
  } else if (comCount < 8 || !SameRecord(g_ComSetting, probeCom)) {
    std::abort();
  }
  if (usbCount == 0) {
    if (!SameRecord(g_UsbSetting, kDefaultUsbSetting)) std::abort();
  } else if (usbCount < 2 || !SameRecord(g_UsbSetting, probeUsb)) {
    std::abort();
  }
  if (ComPortText(g_ComSetting).size() > sizeof g_ComSetting.COMPort) std::abort();

  // Saving a record and loading it again gives the record.
  COM_SETTING com{};
  std::string port = fdp.ConsumeBytesAsString(fdp.ConsumeIntegralInRange<size_t>(1, 7));
  for (char& c : port) c = static_cast<char>('A' + static_cast<unsigned char>(c) % 26);
  std::memcpy(com.COMPort, port.data(), port.size());
  com.Protol = fdp.ConsumeIntegral<int8_t>();
  com.Baudrate = fdp.ConsumeIntegral<int32_t>();
  com.DataBit = fdp.ConsumeIntegral<int8_t>();
  com.StopBit = fdp.ConsumeIntegral<int8_t>();
  com.CheckBit = fdp.ConsumeIntegral<int8_t>();
  com.ReceiveTimeOut = fdp.ConsumeIntegral<int32_t>();
  com.RowDelay = fdp.ConsumeIntegral<int32_t>();
  USB_SETTING usb{fdp.ConsumeIntegral<int32_t>(), fdp.ConsumeIntegral<int32_t>()};
  g_ComSetting = com;
  g_UsbSetting = usb;
  SaveComSetting();
  SaveUsbSetting();
  if (SectionsReadable()) {
    LoadLinkSettings();
    if (!SameRecord(g_ComSetting, com) || !SameRecord(g_UsbSetting, usb)) std::abort();
  }

  // The dialogs' entries.
  const std::string entry = fdp.ConsumeRemainingBytesAsString();
  if (LeadingInt(entry) != ExpectedLeadingInt(entry)) std::abort();
  bool corrected = false;
  const int seconds = TimeOutSecondsFromEntry(entry, &corrected);
  if (seconds < 1 || seconds > 999) std::abort();
  const int delay = RowDelayFromEntry(entry, &corrected);
  if (delay < 1 || delay > 9999) std::abort();
  if (EntryText(LeadingInt(entry)).size() < 3) std::abort();
  return 0;
}
