/*
 * Holds the two global link records and fills them from two named sections of the settings file,
 * where values are taken by position. It saves the records key by key and checks the numbers typed
 * in the parameter dialogs. ReadSectionValues uses a section only when the file has 1 to 10
 * sections and one of them has exactly that name. LeadingInt turns each value text into a number.
 * Workers copy the globals one relaxed atomic load per field.
 */
#include "link/LinkSettings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

COM_SETTING g_ComSetting;
USB_SETTING g_UsbSetting;

// The field order is Protol, COMPort, Baudrate, DataBit, StopBit, CheckBit, ReceiveTimeOut,
// RowDelay, as in the struct.
const COM_SETTING kDefaultComSetting = {0, "COM1", 19200, 8, 0, 0, 10000, 800};
const USB_SETTING kDefaultUsbSetting = {10000, 800};

const char* const kSettingsIniPath = "qrv_cfg.ini";

namespace {

const char* const kComSection = "QRVCOMSETTING";
const char* const kUsbSection = "QRVUSBSETTING";

// The sections a file may hold before the settings are no longer looked for in it.
constexpr int kMaxSections = 10;

// Every field can be reached atomically where it stands.
template <class T>
constexpr bool kAtomicInPlace =
    std::atomic_ref<T>::is_always_lock_free && alignof(T) >= std::atomic_ref<T>::required_alignment;
// The build fails if an atomic_ref on these field types would need a lock or stricter alignment
// than the records give.
static_assert(kAtomicInPlace<int8_t> && kAtomicInPlace<char> && kAtomicInPlace<int32_t>);

template <class T>
T LoadSetting(T& field) {
  // The load is relaxed, so each field is read whole, but no order is kept between fields.
  return std::atomic_ref<T>(field).load(std::memory_order_relaxed);
}

// The 8-bit fields keep the low 8 bits of the number read, as a signed value.
int8_t Low8(int n) { return static_cast<int8_t>(static_cast<uint8_t>(n & 0xFF)); }

// Index of the first section named exactly (with case) name, or -1.
int FindSectionExactly(const std::vector<std::string>& names, const char* name) {
  // The comparison is exact and case-sensitive, and the first match wins.
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// Reads the section's values in file order; 0 when it cannot be used (see LoadComSetting).
int ReadSectionValues(CIniFile& ini, const char* section, std::vector<std::string>& values) {
  std::vector<std::string> names;
  int count = ini.GetSectionNames(names);
  // For example, a file with 11 sections, or with none, yields 0 and the defaults.
  if (count > kMaxSections || count < 1) return 0;
  int index = FindSectionExactly(names, section);
  if (index < 0) return 0;
  std::vector<std::string> keys;
  return ini.GetSection(keys, values, names[static_cast<size_t>(index)]);
}

}  // namespace

int LeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + (text[i] - '0');
    // The value is held at INT_MAX+1 so that "-2147483648" gives INT_MIN. A positive value that
    // large is cut to INT_MAX below.
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  return static_cast<int>(n);
}

std::string ComPortText(const COM_SETTING& setting) {
  // strnlen stops at the field size, so a 7-byte name without a NUL gives all 7 characters.
  return std::string(setting.COMPort, strnlen(setting.COMPort, sizeof setting.COMPort));
}

COM_SETTING SnapshotComSetting() {
  COM_SETTING copy{};
  copy.Protol = LoadSetting(g_ComSetting.Protol);
  // The port name is copied one byte at a time, each byte as its own atomic load.
  for (size_t i = 0; i < sizeof copy.COMPort; ++i) copy.COMPort[i] = LoadSetting(g_ComSetting.COMPort[i]);
  copy.Baudrate = LoadSetting(g_ComSetting.Baudrate);
  copy.DataBit = LoadSetting(g_ComSetting.DataBit);
  copy.StopBit = LoadSetting(g_ComSetting.StopBit);
  copy.CheckBit = LoadSetting(g_ComSetting.CheckBit);
  copy.ReceiveTimeOut = LoadSetting(g_ComSetting.ReceiveTimeOut);
  copy.RowDelay = LoadSetting(g_ComSetting.RowDelay);
  return copy;
}

USB_SETTING SnapshotUsbSetting() {
  USB_SETTING copy{};
  copy.USBRevTimeOut = LoadSetting(g_UsbSetting.USBRevTimeOut);
  copy.USBRevRowDelay = LoadSetting(g_UsbSetting.USBRevRowDelay);
  return copy;
}

int LoadComSetting(CIniFile ini, COM_SETTING* setting) {
  std::vector<std::string> values;
  int count = ReadSectionValues(ini, kComSection, values);
  // The values are taken by position; a section too short for the record is not used, so that
  // a record never mixes file values with defaults.
  if (count < 8) return 0;

  // A name longer than the field can hold fills it without a NUL; no port opens by such a name.
  const std::string& port = values[0];
  // Zeroing first leaves NULs after a name shorter than the field.
  std::memset(setting->COMPort, 0, sizeof setting->COMPort);
  std::memcpy(setting->COMPort, port.data(), std::min(port.size(), sizeof setting->COMPort));

  // The positions follow the key order that SaveComSetting writes, not the key names. The names in
  // the file are ignored.
  setting->Baudrate = LeadingInt(values[1]);
  setting->CheckBit = Low8(LeadingInt(values[2]));
  setting->DataBit = Low8(LeadingInt(values[3]));
  setting->Protol = Low8(LeadingInt(values[4]));
  setting->ReceiveTimeOut = LeadingInt(values[5]);
  setting->RowDelay = LeadingInt(values[6]);
  // Low8 keeps the low byte as a signed value, so 300 becomes 44 and 200 becomes -56.
  setting->StopBit = Low8(LeadingInt(values[7]));
  // The result may be above 8 if the section holds extra entries.
  return count;
}

int LoadUsbSetting(CIniFile ini, USB_SETTING* setting) {
  std::vector<std::string> values;
  int count = ReadSectionValues(ini, kUsbSection, values);
  if (count < 2) return 0;
  // As with the COM section, values are read by position: row delay first, then time-out, in the
  // order SaveUsbSetting writes them.
  setting->USBRevRowDelay = LeadingInt(values[0]);
  setting->USBRevTimeOut = LeadingInt(values[1]);
  return count;
}

void SaveComSetting() {
  CIniFile ini(kSettingsIniPath);
  // Removing the section first means the keys are written back in the order the loaders read them
  // by position.
  ini.DeleteSection(kComSection);
  const COM_SETTING& s = g_ComSetting;
  ini.WriteString(kComSection, "COMPort", ComPortText(s), 1);
  ini.WriteString(kComSection, "Baudrate", std::to_string(s.Baudrate), 1);
  // The int8_t field is promoted by to_string, so a parity of 2 is written as "2".
  ini.WriteString(kComSection, "CheckBit", std::to_string(s.CheckBit), 1);
  ini.WriteString(kComSection, "DataBit", std::to_string(s.DataBit), 1);
  ini.WriteString(kComSection, "Protol", std::to_string(s.Protol), 1);
  ini.WriteString(kComSection, "ReceiveTimeOut", std::to_string(s.ReceiveTimeOut), 1);
  ini.WriteString(kComSection, "RowDelay", std::to_string(s.RowDelay), 1);
  ini.WriteString(kComSection, "StopBit", std::to_string(s.StopBit), 1);
}

void SaveUsbSetting() {
  CIniFile ini(kSettingsIniPath);
  ini.DeleteSection(kUsbSection);
  ini.WriteString(kUsbSection, "USBRevRowDelay", std::to_string(g_UsbSetting.USBRevRowDelay), 1);
  ini.WriteString(kUsbSection, "USBRevTimeOut", std::to_string(g_UsbSetting.USBRevTimeOut), 1);
}

void LoadLinkSettings() {
  CIniFile ini(kSettingsIniPath);

  COM_SETTING com{};
  if (LoadComSetting(ini, &com) != 0) {
    g_ComSetting = com;
  } else {
    g_ComSetting = kDefaultComSetting;
  }

  USB_SETTING usb{};
  if (LoadUsbSetting(ini, &usb) != 0) {
    g_UsbSetting = usb;
  } else {
    g_UsbSetting = kDefaultUsbSetting;
  }
}

const char* const kTimeOutRangeMessage = "请输入1到999的整数!";
const char* const kRowDelayRangeMessage = "请输入正的整数!";

int TimeOutSecondsFromEntry(std::string_view text, bool* corrected) {
  int seconds = LeadingInt(text);
  *corrected = seconds < 1 || seconds > 999;
  // For example, "15s" gives 15, while "abc" gives 0, which is out of range and so becomes 10 with
  // *corrected set.
  return *corrected ? 10 : seconds;
}

int RowDelayFromEntry(std::string_view text, bool* corrected) {
  int ms = LeadingInt(text);
  *corrected = ms < 1 || ms > 9999;
  return *corrected ? 800 : ms;
}

std::string EntryText(int n) {
  char text[16];
  // For example, 5 is shown as "5  ". The 16 bytes hold any int.
  std::snprintf(text, sizeof text, "%-3d", n);
  return text;
}
