/*
 * Drives a terminal device through one file descriptor. Open takes the device exclusively with
 * flock and TIOCEXCL and sets raw attributes, and SetLine changes speed and framing on top of what
 * the driver holds. Read and Write loop over non-blocking system calls and sleep in poll between
 * tries, with deadlines built by TotalLimit from SerialTimeouts and, for reads, a gap limit
 * between bytes. m_hungUp remembers a hang-up, seen as EIO from read or write or as poll error
 * flags with no byte pending, until Close or a new Open clears it. While m_fd is -1 the other
 * calls fail at once and HungUp answers false.
 */
#include "platform/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the wall clock does not move any deadline.
int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The speeds termios can name. Any other rate leaves the speed as the port had it.
bool SpeedFor(int baud, speed_t& speed) {
  // An exact rate is needed: 9601 finds no entry, SpeedFor returns false and SetLine leaves the
  // port's speed alone.
  static const struct { int baud; speed_t speed; } kSpeeds[] = {
      {50, B50},         {75, B75},           {110, B110},         {134, B134},
      {150, B150},       {200, B200},         {300, B300},         {600, B600},
      {1200, B1200},     {1800, B1800},       {2400, B2400},       {4800, B4800},
      {9600, B9600},     {19200, B19200},     {38400, B38400},     {57600, B57600},
      {115200, B115200}, {230400, B230400},   {460800, B460800},   {500000, B500000},
      {576000, B576000}, {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
      {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
      {3500000, B3500000}, {4000000, B4000000},
  };
  for (const auto& s : kSpeeds) {
    if (s.baud == baud) {
      speed = s.speed;
      return true;
    }
  }
  return false;
}

// n * multiplier + constant, with 0 meaning no limit; never overflows.
int64_t TotalLimit(size_t n, uint32_t multiplier, uint32_t constant) {
  // -1 is the no-limit marker that Read and Write test as total < 0. With n 100, multiplier 10 and
  // constant 500 the limit is 1500 ms.
  if (multiplier == 0 && constant == 0) return -1;
  const int64_t kMax = INT64_C(1) << 40;  // far beyond any useful wait
  int64_t count = static_cast<int64_t>(std::min<size_t>(n, static_cast<size_t>(kMax)));
  // The product is capped at kMax, then the constant is added and the sum capped again.
  int64_t total = std::min(kMax, count * multiplier) + constant;
  return std::min(kMax, total);
}

}  // namespace

// Closing here releases the flock and TIOCEXCL hold when the object goes away.
SerialPort::~SerialPort() { Close(); }

// A hang-up or error that leaves nothing to read. Bytes that arrived before it are still read.
bool SerialPort::FarSideGone(short revents) const {
  if (!(revents & (POLLHUP | POLLERR | POLLNVAL))) return false;
  // BytesWaiting gives -1 on error, which also counts as nothing left, so the far side is taken as
  // gone.
  return BytesWaiting() <= 0;
}

bool SerialPort::Open(const std::string& path) {
  // Reopening first drops any earlier descriptor together with its lock.
  Close();
  m_lastError = 0;
  // O_NONBLOCK keeps open from waiting on modem lines and makes read and write answer EAGAIN
  // instead of blocking, so all waiting happens in poll.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    m_lastError = errno;
    return false;
  }
  if (!::isatty(fd)) {
    ::close(fd);
    // errno is set here as well, so callers can read the reason from errno or LastError.
    m_lastError = errno = ENOTTY;
    return false;
  }
  // flock holds against every other opener, root included; TIOCEXCL also stops openers that
  // do not take the lock. A failed opener must not touch the holder's TIOCEXCL.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // A lock held by another opener is reported as EBUSY, meaning the port is in use.
    m_lastError = (errno == EWOULDBLOCK) ? EBUSY : errno;
    ::close(fd);
    // close may change errno, so the saved reason is put back.
    errno = m_lastError;
    return false;
  }
  if (::ioctl(fd, TIOCEXCL) != 0) {
    m_lastError = errno;
    ::close(fd);
    errno = m_lastError;
    return false;
  }
  // The descriptor is stored only after both locks, so a failed Open leaves the object closed.
  m_fd = fd;
  m_hungUp = false;

  // Raw 8-bit, no flow control, no modem-line wait, reads that return at once: the timing is
  // done here with poll.
  termios t{};
  // If tcgetattr fails Open still succeeds with the driver's settings, and m_requested keeps what
  // it held before.
  if (::tcgetattr(fd, &t) == 0) {
    ::cfmakeraw(&t);
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
    t.c_cflag &= ~CRTSCTS;
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &t);
    // Stored even if tcsetattr failed: it records the request, not what the driver took.
    m_requested = t;
  }
  return true;
}

void SerialPort::Close() {
  // Closing twice is a no-op.
  if (m_fd < 0) return;
  // A pseudo-terminal keeps TIOCEXCL after close, which would lock out the next opener.
  ::ioctl(m_fd, TIOCNXCL);
  ::flock(m_fd, LOCK_UN);
  ::close(m_fd);
  m_fd = -1;
  m_hungUp = false;
}

bool SerialPort::SetLine(const SerialLineSettings& line) {
  if (m_fd < 0) {
    m_lastError = EBADF;
    return false;
  }
  // Starting from the driver's current attributes keeps every setting the caller leaves out.
  termios t{};
  if (::tcgetattr(m_fd, &t) != 0) {
    m_lastError = errno;
    return false;
  }
  speed_t speed;
  if (SpeedFor(line.baudRate, speed)) {
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
  }
  if (line.dataBits >= 5 && line.dataBits <= 8) {
    static const tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // For example dataBits 7 gives index 2, which is CS7.
    t.c_cflag = (t.c_cflag & ~CSIZE) | kSizes[line.dataBits - 5];
  }
  switch (line.parity) {
    case SerialParity::None: t.c_cflag &= ~(PARENB | PARODD | CMSPAR); break;
    case SerialParity::Odd: t.c_cflag = (t.c_cflag & ~CMSPAR) | PARENB | PARODD; break;
    case SerialParity::Even: t.c_cflag = (t.c_cflag & ~(CMSPAR | PARODD)) | PARENB; break;
    case SerialParity::Mark: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case SerialParity::Space: t.c_cflag = (t.c_cflag & ~PARODD) | PARENB | CMSPAR; break;
    case SerialParity::Unchanged: break;
  }
  // Received bytes are taken as they come: no parity checking on input.
  t.c_iflag &= ~(INPCK | PARMRK);
  // Any other stopBits value leaves CSTOPB as it was.
  if (line.stopBits == 1) t.c_cflag &= ~CSTOPB;
  if (line.stopBits == 2) t.c_cflag |= CSTOPB;
  t.c_cflag |= CLOCAL | CREAD;
  // Recorded before tcsetattr, so RequestedAttributes shows the request even when the driver
  // refuses it.
  m_requested = t;
  if (::tcsetattr(m_fd, TCSANOW, &t) != 0) {
    m_lastError = errno;
    return false;
  }
  return true;
}

bool SerialPort::GetAttributes(termios& out) const {
  return m_fd >= 0 && ::tcgetattr(m_fd, &out) == 0;
}

int SerialPort::BytesWaiting() const {
  if (m_fd < 0) return -1;
  int n = 0;
  if (::ioctl(m_fd, FIONREAD, &n) != 0) return -1;
  return n;
}

bool SerialPort::Purge(bool input, bool output) {
  if (m_fd < 0) return false;
  // Nothing asked for: true without calling tcflush.
  if (!input && !output) return true;
  int which = (input && output) ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
  return ::tcflush(m_fd, which) == 0;
}

long SerialPort::Read(void* buffer, size_t n) {
  if (m_fd < 0) {
    m_lastError = errno = EBADF;
    return -1;
  }
  // A zero-length read returns 0 at once, before any timing or hang-up check.
  if (n == 0) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  const int64_t total =
      TotalLimit(n, m_timeouts.readTotalMultiplier, m_timeouts.readTotalConstant);
  const Clock::time_point start = Clock::now();
  Clock::time_point lastByte = start;
  size_t got = 0;
  bool failed = false;
  while (got < n) {
    // Only the room left in the buffer is asked for, so got never exceeds n.
    ssize_t r = ::read(m_fd, out + got, n - got);
    if (r > 0) {
      got += static_cast<size_t>(r);
      lastByte = Clock::now();
      continue;
    }
    // With VMIN and VTIME 0 a terminal answers 0 when nothing is waiting; hang-ups show in poll.
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno != EAGAIN) {
      m_lastError = errno;
      if (errno == EIO) m_hungUp = true;  // a pseudo-terminal whose far side closed
      failed = true;
      break;
    }
    // -1 means poll waits with no limit.
    int64_t wait = -1;
    if (total >= 0) {
      wait = total - MsSince(start);
      // Once the total has passed, the bytes got so far are returned.
      if (wait <= 0) break;
    }
    // The gap limit starts only after the first byte. With readInterval 50 and the last byte 20 ms
    // ago, gap is 30 and poll waits at most 31 ms; the extra millisecond lets the next pass see
    // gap < 0 and stop.
    if (m_timeouts.readInterval != 0 && got > 0) {
      int64_t gap = static_cast<int64_t>(m_timeouts.readInterval) - MsSince(lastByte);
      if (gap < 0) break;
      wait = (wait < 0) ? gap + 1 : std::min(wait, gap + 1);
    }
    pollfd p{m_fd, POLLIN, 0};
    // poll takes an int, so long waits are clamped to INT32_MAX.
    int pr = ::poll(&p, 1, wait < 0 ? -1 : static_cast<int>(std::min<int64_t>(wait, INT32_MAX)));
    if (pr < 0 && errno != EINTR) {
      m_lastError = errno;
      failed = true;
      break;
    }
    // Bytes still waiting after a hang-up are read on the next pass before the loop stops.
    if (pr > 0 && FarSideGone(p.revents)) {
      m_hungUp = true;
      break;
    }
  }
  // A failure after some bytes returns the partial count; the reason stays in m_lastError and
  // m_hungUp.
  if (got == 0 && (failed || m_hungUp)) return -1;
  return static_cast<long>(got);
}

long SerialPort::Write(const void* buffer, size_t n) {
  if (m_fd < 0) {
    m_lastError = errno = EBADF;
    return -1;
  }
  const auto* in = static_cast<const unsigned char*>(buffer);
  const int64_t total =
      TotalLimit(n, m_timeouts.writeTotalMultiplier, m_timeouts.writeTotalConstant);
  const Clock::time_point start = Clock::now();
  size_t done = 0;
  bool failed = false;
  while (done < n) {
    ssize_t r = ::write(m_fd, in + done, n - done);
    if (r > 0) {
      done += static_cast<size_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno != EAGAIN) {
      m_lastError = errno;
      if (errno == EIO) m_hungUp = true;
      failed = true;
      break;
    }
    // Writes have only a total limit, with no gap limit between bytes.
    int64_t wait = -1;
    if (total >= 0) {
      wait = total - MsSince(start);
      if (wait <= 0) break;
    }
    pollfd p{m_fd, POLLOUT, 0};
    int pr = ::poll(&p, 1, wait < 0 ? -1 : static_cast<int>(std::min<int64_t>(wait, INT32_MAX)));
    if (pr < 0 && errno != EINTR) {
      m_lastError = errno;
      failed = true;
      break;
    }
    // A hang-up counts only when poll gives error flags without POLLOUT.
    if (pr > 0 && !(p.revents & POLLOUT) && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
      m_hungUp = true;
      break;
    }
  }
  // n != 0 keeps a zero-length write at 0 even after an earlier hang-up.
  if (done == 0 && n != 0 && (failed || m_hungUp)) return -1;
  return static_cast<long>(done);
}

SerialPort::WaitResult SerialPort::WaitForInput(int timeoutMs) {
  if (m_fd < 0) return WaitResult::Error;
  const Clock::time_point start = Clock::now();
  for (;;) {
    int wait = -1;
    if (timeoutMs >= 0) {
      // The time left is worked out again on each pass, so an EINTR retry does not add to the
      // wait.
      int64_t left = timeoutMs - MsSince(start);
      // Once the time is up, poll runs with 0 as one last check.
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    pollfd p{m_fd, POLLIN, 0};
    int pr = ::poll(&p, 1, wait);
    if (pr < 0) {
      if (errno == EINTR) continue;
      m_lastError = errno;
      return WaitResult::Error;
    }
    if (pr == 0) return WaitResult::Timeout;
    // POLLNVAL is checked before FarSideGone, so an invalid descriptor is an Error and not a
    // HangUp.
    if (p.revents & POLLNVAL) return WaitResult::Error;
    if (FarSideGone(p.revents)) {
      m_hungUp = true;
      return WaitResult::HangUp;
    }
    // A hang-up with bytes still waiting also gives Ready.
    return WaitResult::Ready;
  }
}

bool SerialPort::HungUp() {
  if (m_fd < 0) return false;
  // The flag stays set until Close or Open.
  if (m_hungUp) return true;
  pollfd p{m_fd, POLLIN, 0};
  // A zero-timeout poll checks for a hang-up without waiting.
  if (::poll(&p, 1, 0) > 0 && FarSideGone(p.revents)) m_hungUp = true;
  return m_hungUp;
}

}  // namespace platform
