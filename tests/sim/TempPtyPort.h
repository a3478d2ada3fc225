/*
 * Implements vlink::IPort over a tty path with a non-blocking descriptor, using poll for waiting.
 * Open and Close may be called repeatedly on the same object. Read waits within its own time
 * limits, and a hang-up shows as -1 from BytesWaiting or from a Read that got nothing.
 */
#pragma once
// Stand-in port on a tty path until the real serial layer is merged.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "link/Port.h"

namespace sim {

class TempPtyPort : public vlink::IPort {
 public:
  explicit TempPtyPort(std::string path) : m_path(std::move(path)) {}
  ~TempPtyPort() override { Close(); }
  bool Open() override {
    m_fd = open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    m_hup = false;
    return m_fd >= 0;
  }
  void Close() override {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
  }
  // A zero result means the line is still up with nothing waiting. When nothing is buffered, a
  // hang-up or error seen by poll turns the zero into -1.
  int BytesWaiting() override {
    int n = 0;
    if (m_fd < 0 || ioctl(m_fd, FIONREAD, &n) != 0) return -1;
    if (n == 0) {
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR))) return -1;
    }
    return n;
  }
  void WaitForInput(uint32_t ms) override {
    pollfd p{m_fd, POLLIN, 0};
    poll(&p, 1, int(ms));
  }
  // The total limit grows with the request: for n = 10 it is 5000 + 8000 = 13000 ms. Once a byte
  // has come, a gap of over 100 ms ends the read early. Each turn polls for at most 20 ms.
  int Read(void* buf, int n) override {
    int got = 0;
    auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (got < n) {
      auto now = std::chrono::steady_clock::now();
      auto total = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
      auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
      if (total > 5000 + 800 * n) break;
      if (got > 0 && gap > 100) break;
      pollfd p{m_fd, POLLIN, 0};
      poll(&p, 1, 20);
      if (p.revents & POLLIN) {
        ssize_t r = read(m_fd, static_cast<char*>(buf) + got, size_t(n - got));
        if (r > 0) { got += int(r); last = std::chrono::steady_clock::now(); continue; }
      }
      // Bytes already read are still returned on a hang-up; -1 comes only when nothing arrived.
      if (p.revents & (POLLHUP | POLLERR)) return got ? got : -1;
    }
    return got;
  }
  int Write(const void* buf, int n) override {
    ssize_t r = write(m_fd, buf, size_t(n));
    return r < 0 ? -1 : int(r);
  }
  void Purge(bool output, bool input) override {
    // Both flags flush both queues, input alone flushes input, and every other case, including
    // neither flag, flushes output.
    tcflush(m_fd, output && input ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH);
  }

 private:
  std::string m_path;
  int m_fd = -1;
  bool m_hup = false;
};

}  // namespace sim
