#pragma once
// The serial link as the transfer runs use it. The application's implementation sits on the
// serial port object; tests put the same one on a pseudo-terminal.
#include <cstddef>
#include <cstdint>

#include "link/Seams.h"

namespace vlink {

class IPort {
 public:
  virtual ~IPort() = default;

  // Opens the port named in the link settings with its line settings. False when the port does
  // not exist or is held; the user has then been told through prompter.
  virtual bool Open(IPrompter& prompter) = 0;
  virtual void Close() = 0;

  // Bytes received and waiting to be read; -1 when the far side has hung up or the port failed.
  virtual int BytesWaiting() = 0;

  // Returns when bytes are waiting, the port hangs up, or ms milliseconds have passed.
  virtual void WaitForInput(uint32_t ms) = 0;

  // Reads up to n bytes, ending when n have arrived or the read time-outs of the port run out
  // (100 ms of silence after a byte, or 5000 ms plus 800 ms per requested byte). Returns the
  // count read, -1 when the port failed or hung up.
  virtual int Read(void* buf, int n) = 0;

  // Writes n bytes within the write time-out of the port. Returns the count written, -1 when the
  // port failed or hung up.
  virtual int Write(const void* buf, int n) = 0;

  // Discards what waits in the output and/or input queue.
  virtual void Purge(bool output, bool input) = 0;
};

}  // namespace vlink
