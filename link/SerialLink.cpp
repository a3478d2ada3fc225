/*
 * Adapts the shared CSerial to IPort for the transfer runs. Each call forwards to its m_hComm, and
 * lengths or waits that are out of range are clamped.
 */
#include "link/SerialLink.h"

#include <algorithm>
#include <climits>

namespace vlink {

bool SerialLink::Open(IPrompter& prompter) { return m_serial.Open(prompter); }

void SerialLink::Close() { m_serial.m_hComm.Close(); }

int SerialLink::BytesWaiting() {
  const int n = m_serial.m_hComm.BytesWaiting();
  if (n < 0) return -1;
  // Nothing waiting and the far side gone: nothing more will come.
  if (n == 0 && m_serial.m_hComm.HungUp()) return -1;
  return n;
}

void SerialLink::WaitForInput(uint32_t ms) {
  // The wait is capped at INT_MAX ms, for example UINT32_MAX becomes INT_MAX.
  m_serial.m_hComm.WaitForInput(int(std::min<uint32_t>(ms, INT_MAX)));
}

int SerialLink::Read(void* buf, int n) {
  // A count of zero or below returns 0 without touching the port.
  return n <= 0 ? 0 : int(m_serial.m_hComm.Read(buf, size_t(n)));
}

int SerialLink::Write(const void* buf, int n) {
  return n <= 0 ? 0 : int(m_serial.m_hComm.Write(buf, size_t(n)));
}

void SerialLink::Purge(bool output, bool input) { m_serial.m_hComm.Purge(input, output); }

}  // namespace vlink
