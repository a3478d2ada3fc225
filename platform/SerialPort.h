#pragma once
// A serial port on termios: opened exclusively by path, raw 8-bit with flow control off, line
// settings, bytes waiting, purge, reads and writes bounded by the classic serial time-outs, a wait
// for input that sleeps in poll, and hang-up detection. Works on real ports and pseudo-terminals.
//
// One thread uses a port at a time; the object does no locking of its own.
#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class SerialParity { None, Odd, Even, Mark, Space, Unchanged };

// Line settings to ask for. A value the port cannot take (an unknown speed, data bits outside
// 5..8, stop bits other than 1 or 2, SerialParity::Unchanged) leaves that setting as it was.
struct SerialLineSettings {
  int baudRate = 9600;  // bit/s
  int dataBits = 8;
  SerialParity parity = SerialParity::None;
  int stopBits = 1;
};

// Time-outs in milliseconds, with the meanings of the usual serial-port time-outs:
// - a read returns when more than readInterval ms pass between two received bytes (0: no limit);
// - a read of n bytes returns after at most readTotalMultiplier * n + readTotalConstant ms;
// - a write of n bytes stops when not done within writeTotalMultiplier * n + writeTotalConstant ms.
// A total of 0 means no total limit.
struct SerialTimeouts {
  uint32_t readInterval = 0;
  uint32_t readTotalMultiplier = 0;
  uint32_t readTotalConstant = 0;
  uint32_t writeTotalMultiplier = 0;
  uint32_t writeTotalConstant = 0;
};

class SerialPort {
 public:
  enum class WaitResult { Ready, Timeout, HangUp, Error };

  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the terminal at path for reading and writing, not as controlling terminal, and takes
  // it exclusively: a second opener, in this process or another, root included, fails until
  // Close. Refuses anything that is not a terminal. Puts the line into raw 8-bit mode with flow
  // control off. False on failure (errno tells why; LastError() keeps it).
  bool Open(const std::string& path);
  bool IsOpen() const { return m_fd >= 0; }
  // Releases the exclusive hold and closes. Harmless when closed.
  void Close();

  // Applies the line settings; false when the driver refused them (what it kept stays).
  bool SetLine(const SerialLineSettings& line);
  // The terminal attributes last asked for. A pseudo-terminal keeps speed and stop bits but not
  // data bits or parity, so this is the way to see what was requested.
  const termios& RequestedAttributes() const { return m_requested; }
  // The attributes the driver reports now.
  bool GetAttributes(termios& out) const;

  // Queue sizes are kept for callers that ask; the kernel's buffers are fixed.
  void SetQueueSizes(uint32_t input, uint32_t output) { m_inQueue = input; m_outQueue = output; }
  uint32_t InputQueueSize() const { return m_inQueue; }
  uint32_t OutputQueueSize() const { return m_outQueue; }

  void SetTimeouts(const SerialTimeouts& timeouts) { m_timeouts = timeouts; }
  const SerialTimeouts& GetTimeouts() const { return m_timeouts; }

  // Bytes received and not yet read; -1 when closed or on error.
  int BytesWaiting() const;
  // Discards received and/or unsent bytes.
  bool Purge(bool input, bool output);

  // Reads up to n bytes within the read time-outs. Returns the number read (0 when the time
  // passed without data), or -1 on an error or a hang-up with nothing read.
  long Read(void* buffer, size_t n);
  // Writes n bytes within the write time-outs. Returns the number written (fewer than n when the
  // time ran out), or -1 on an error or a hang-up with nothing written.
  long Write(const void* buffer, size_t n);

  // Sleeps until input is waiting, the far side hangs up, or timeoutMs passes (negative: no limit).
  WaitResult WaitForInput(int timeoutMs);
  // True once the far side has hung up (seen now by a poll, or earlier by a read or write).
  bool HungUp();

  int LastError() const { return m_lastError; }
  int Fd() const { return m_fd; }

 private:
  bool FarSideGone(short revents) const;

  int m_fd = -1;
  bool m_hungUp = false;
  int m_lastError = 0;
  termios m_requested{};
  SerialTimeouts m_timeouts;
  uint32_t m_inQueue = 0;
  uint32_t m_outQueue = 0;
};

}  // namespace platform
