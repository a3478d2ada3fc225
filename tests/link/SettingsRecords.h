#pragma once
// Whether two link settings records hold the same values, field by field (the port name as its
// seven bytes, NUL or not).
#include <cstring>

#include "link/LinkSettings.h"

namespace linktest {

inline bool SameRecord(const COM_SETTING& a, const COM_SETTING& b) {
  return a.Protol == b.Protol && std::memcmp(a.COMPort, b.COMPort, sizeof a.COMPort) == 0 &&
         a.Baudrate == b.Baudrate && a.DataBit == b.DataBit && a.StopBit == b.StopBit &&
         a.CheckBit == b.CheckBit && a.ReceiveTimeOut == b.ReceiveTimeOut &&
         a.RowDelay == b.RowDelay;
}

inline bool SameRecord(const USB_SETTING& a, const USB_SETTING& b) {
  return a.USBRevTimeOut == b.USBRevTimeOut && a.USBRevRowDelay == b.USBRevRowDelay;
}

}  // namespace linktest
