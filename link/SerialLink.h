#pragma once
// The serial port object as the transfer runs use it.
#include "link/Port.h"
#include "link/Serial.h"

namespace vlink {

class SerialLink : public IPort {
 public:
  explicit SerialLink(CSerial& serial) : m_serial(serial) {}

  bool Open(IPrompter& prompter) override;
  void Close() override;
  int BytesWaiting() override;
  void WaitForInput(uint32_t ms) override;
  int Read(void* buf, int n) override;
  int Write(const void* buf, int n) override;
  void Purge(bool output, bool input) override;

 private:
  CSerial& m_serial;
};

}  // namespace vlink
