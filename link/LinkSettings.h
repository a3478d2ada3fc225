#pragma once
// The link settings: the serial line and the USB link, kept in "qrv_cfg.ini" in the current
// directory. Loaded once while the application object is built; saved when a parameter dialog
// is confirmed. Both records are plain data (constant-initialised to zeros), so loading them
// during static initialisation is safe whatever the order of the translation units.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "link/IniFile.h"

struct COM_SETTING {
  int8_t Protol;           // handshake: 0 none, 1 ENQ/ACK
  char COMPort[7];         // "COM1".."COM6"; a name too long for the field fills all 7 bytes with
                           // no NUL, and such a name opens no port (read it with ComPortText)
  int32_t Baudrate;        // bit/s
  int8_t DataBit;          // 7 or 8
  int8_t StopBit;          // 0: one stop bit, 1: two
  int8_t CheckBit;         // parity: 0 none, 1 odd, 2 even
  int32_t ReceiveTimeOut;  // ms a COM download waits without data
  int32_t RowDelay;        // ms after each line or frame sent over COM
};

struct USB_SETTING {
  int32_t USBRevTimeOut;   // ms the USB download waits without data
  int32_t USBRevRowDelay;  // ms after each USB packet that ends a line
};

extern COM_SETTING g_ComSetting;
extern USB_SETTING g_UsbSetting;

// The parameter dialogs write the records on the UI thread while transfer workers read them, so
// each of those accesses is one atomic load or store of one field (std::atomic_ref on the field
// itself: the records keep their layout). The dialogs store through SetSetting; a worker takes a
// copy with SnapshotComSetting or SnapshotUsbSetting. A copy may mix fields from before and after
// a dialog's OK, which writes them one by one.
template <class T>
void SetSetting(T& field, std::type_identity_t<T> value) {
  std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}
COM_SETTING SnapshotComSetting();
USB_SETTING SnapshotUsbSetting();

extern const COM_SETTING kDefaultComSetting;  // 0, "COM1", 19200, 8, 0, 0, 10000, 800
extern const USB_SETTING kDefaultUsbSetting;  // 10000, 800

extern const char* const kSettingsIniPath;  // "qrv_cfg.ini", relative to the current directory

// Fill *setting from the section by position and return its number of entries; 0 when the file
// has no sections or more than 10, the section is missing or has fewer entries than the record
// needs (the record is then untouched).
int LoadComSetting(CIniFile ini, COM_SETTING* setting);
int LoadUsbSetting(CIniFile ini, USB_SETTING* setting);

// Rewrite the section from the global record; the section moves to the end of the file.
// Failures are silent: the record in memory keeps the new values.
void SaveComSetting();
void SaveUsbSetting();

// What the application does before any window exists: load both records from kSettingsIniPath,
// each record whole from the file or whole from its defaults.
void LoadLinkSettings();

// The leading decimal number of text: blanks skipped, one sign, digits up to the first other
// character; 0 without digits. Saturates at the int range instead of overflowing.
int LeadingInt(std::string_view text);

// The port name held in a record (at most 7 characters; 7 means too long to be a port name).
std::string ComPortText(const COM_SETTING& setting);

// The entries of the parameter dialogs, corrected to their ranges.
extern const char* const kTimeOutRangeMessage;   // "请输入1到999的整数!"
extern const char* const kRowDelayRangeMessage;  // "请输入正的整数!"
// The receive time-out entry in seconds: its leading integer when 1 to 999, else 10 with
// *corrected set.
int TimeOutSecondsFromEntry(std::string_view text, bool* corrected);
// The row-delay entry in ms: its leading integer when 1 to 9999, else 800 with *corrected set.
int RowDelayFromEntry(std::string_view text, bool* corrected);
// A number as the dialogs show it: "%-3d", blanks after a number of fewer than three digits.
std::string EntryText(int n);
