/*
 * Runs a pseudo-terminal's master side as an instrument, with the program under test on the slave
 * side. A script passed to Play runs on its own thread and talks through Send and the Receive
 * calls. All reads go through ReadSome, which appends to a log that Received copies out under the
 * mutex from any thread.
 */
#include "tests/sim/SimInstrument.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace sim {
namespace {

// The 32-bit truncation wraps, but callers only subtract two readings in uint32_t, so elapsed
// times stay right across the wrap.
uint32_t NowMs() {
  return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

}  // namespace

SimInstrument::SimInstrument() {
  termios raw{};
  cfmakeraw(&raw);
  // CLOCAL makes the line ignore modem control signals, so opens and reads do not wait for a
  // carrier.
  raw.c_cflag |= CLOCAL | CREAD;
  char name[256] = {};
  if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  m_slavePath = name;
  // Close-on-exec keeps both descriptors out of any child process.
  fcntl(m_master, F_SETFD, FD_CLOEXEC);
  fcntl(m_slave, F_SETFD, FD_CLOEXEC);
}

SimInstrument::~SimInstrument() {
  Join();
  if (m_master >= 0) close(m_master);
  if (m_slave >= 0) close(m_slave);
}

void SimInstrument::Play(std::function<void(SimInstrument&)> script) {
  Join();
  // The lambda captures this, so the object must outlive the script; the destructor joins before
  // it closes the descriptors.
  m_thread = std::thread([this, script = std::move(script)] { script(*this); });
}

void SimInstrument::Join() {
  if (m_thread.joinable()) m_thread.join();
}

void SimInstrument::Send(std::string_view bytes) {
  while (!bytes.empty() && m_master >= 0) {
    const ssize_t n = write(m_master, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      // On EAGAIN it waits up to 100 ms for room and tries again. Any other error drops the rest
      // of the bytes without a report.
      if (errno == EAGAIN) {
        pollfd p{m_master, POLLOUT, 0};
        poll(&p, 1, 100);
        continue;
      }
      return;
    }
    bytes.remove_prefix(size_t(n));
  }
}

int SimInstrument::ReadSome(char* buf, size_t n, uint32_t timeoutMs) {
  if (m_master < 0) return -1;
  pollfd p{m_master, POLLIN, 0};
  const int r = poll(&p, 1, int(timeoutMs));
  // Zero means nothing came in time. Minus one means the side is closed or the line reported
  // something other than data.
  if (r <= 0) return 0;
  if (!(p.revents & POLLIN)) return -1;
  const ssize_t got = read(m_master, buf, n);
  if (got <= 0) return -1;
  // The lock is needed because Received may copy the log from another thread while the script
  // reads.
  std::lock_guard<std::mutex> lock(m_mutex);
  m_received.append(buf, size_t(got));
  return int(got);
}

std::string SimInstrument::Receive(size_t n, uint32_t timeoutMs) {
  std::string out;
  const uint32_t start = NowMs();
  char buf[512];
  while (out.size() < n) {
    const uint32_t elapsed = NowMs() - start;
    if (elapsed >= timeoutMs) break;
    // Each read gets only the time left and at most the bytes still missing: for n = 100 it asks
    // for 100 bytes, not 512.
    const int got = ReadSome(buf, std::min(sizeof buf, n - out.size()), timeoutMs - elapsed);
    if (got < 0) break;
    out.append(buf, size_t(got));
  }
  return out;
}

std::string SimInstrument::ReceiveUntil(std::string_view ending, uint32_t timeoutMs) {
  std::string out;
  const uint32_t start = NowMs();
  char c;
  // The loop goes one byte at a time so it never reads past the ending. It stops at the first
  // match, or on time-out or error.
  while (out.size() < ending.size() || out.compare(out.size() - ending.size(), ending.size(), ending) != 0) {
    const uint32_t elapsed = NowMs() - start;
    if (elapsed >= timeoutMs) break;
    const int got = ReadSome(&c, 1, timeoutMs - elapsed);
    if (got < 0) break;
    if (got == 1) out += c;
  }
  return out;
}

std::string SimInstrument::ReceiveUntilQuiet(uint32_t quietMs, uint32_t maxMs) {
  std::string out;
  const uint32_t start = NowMs();
  char buf[512];
  while (NowMs() - start < maxMs) {
    const int got = ReadSome(buf, sizeof buf, quietMs);
    // The first gap of quietMs, or an error, ends the loop. maxMs is only checked between reads,
    // so the call can overrun it by up to quietMs.
    if (got <= 0) break;
    out.append(buf, size_t(got));
  }
  return out;
}

void SimInstrument::HangUp() {
  if (m_master >= 0) close(m_master);
  // Setting both fields to -1 makes Send and ReadSome return at once, and keeps the destructor
  // from closing them again.
  m_master = -1;
  if (m_slave >= 0) close(m_slave);
  m_slave = -1;
}

std::string SimInstrument::Received() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_received;
}

}  // namespace sim
