#pragma once
// The serial port of the COM transfers. Each run opens it through CSerial::Open with the line
// settings of g_ComSetting, then reads, writes, purges and finally closes m_hComm itself.
#include <string>
#include <string_view>

#include "link/Seams.h"
#include "platform/SerialPort.h"

class CSerial {
 public:
  CSerial();
  virtual ~CSerial();  // closes the port if a run left it open
  CSerial(const CSerial&) = delete;
  CSerial& operator=(const CSerial&) = delete;

  // Opens the port named by g_ComSetting.COMPort exclusively and applies the line settings,
  // queue sizes and time-outs. On failure tells the user through prompter (from the calling
  // thread) and returns false. While m_hComm is still open (a run holds it) another Open fails
  // the same way and leaves the open port alone.
  bool Open(vlink::IPrompter& prompter);

  char m_szPort[12];            // name of the last port opened or tried
  platform::SerialPort m_hComm;  // the open port; m_hComm.Close() closes it (IsOpen() false)
};

extern CSerial g_Serial;

// The message of a failed open.
extern const char* const kPortOpenFailedMessage;  // "不存在该端口,或者COM端口被占用!"

// The device behind a port name: "COM" and a number n from 1 to 999 (no leading zero) resolves
// to the first that exists of the link vistrel/ports/COMn in the user's config folder
// ($XDG_CONFIG_HOME, else ~/.config), /dev/ttyUSB<n-1>, /dev/ttyS<n-1>. Any other name, and a
// number for which none exists, gives an empty path: the settings file cannot name other paths.
std::string ResolveComPort(std::string_view name);
