/*
 * Implements the scripted port: events wait in a multimap keyed by ms after the open, and Pump
 * moves every due one into the input queue or the port's state. Waits and reads advance the
 * virtual clock to the next event or to a deadline instead of sleeping. Each write records its
 * bytes and schedules the matching reply as a later Data event.
 */
#include "tests/replay/ReplayPort.h"

#include <algorithm>

#include "tests/replay/VirtualClock.h"

namespace replay {

// Unsigned subtraction keeps the elapsed time right when the tick counter wraps between the open
// and now.
uint32_t ReplayPort::Elapsed() const { return vclock::Now() - m_openTick; }

// Only moves the clock forward; a target already passed leaves it alone.
void ReplayPort::AdvanceTo(uint32_t elapsed) {
  const uint32_t now = Elapsed();
  if (elapsed > now) vclock::Advance(elapsed - now);
}

bool ReplayPort::NextEvent(uint32_t& at) const {
  if (m_events.empty()) return false;
  at = m_events.begin()->first;
  return true;
}

void ReplayPort::Pump() {
  // Events come out by time, and equal times come out in the order they were scheduled.
  while (!m_events.empty() && m_events.begin()->first <= Elapsed()) {
    const uint32_t at = m_events.begin()->first;
    Event e = std::move(m_events.begin()->second);
    m_events.erase(m_events.begin());
    switch (e.kind) {
      case Kind::Data:
        if (m_hungUp || e.bytes.empty()) break;
        // The arrival time is taken only when the queue was empty, so it stays that of the oldest
        // waiting byte.
        if (m_in.empty()) m_oldestAt = at;
        m_in.insert(m_in.end(), e.bytes.begin(), e.bytes.end());
        break;
      case Kind::HangUp:
        m_hungUp = true;
        faulted = true;
        break;
      case Kind::ReadError:
        ++m_readErrors;
        faulted = true;
        break;
      case Kind::Hook:
        if (e.hook) e.hook();
        break;
    }
  }
}

bool ReplayPort::Open(vlink::IPrompter& prompter) {
  ++opens;
  if (failOpen) {
    prompter.Message("port failed");
    return false;
  }
  m_openTick = vclock::Now();
  open = true;
  return true;
}

void ReplayPort::Close() {
  Pump();
  closedAt = Elapsed();
  waitingAtClose = !m_in.empty();
  oldestWaitingAt = m_oldestAt;
  ++closes;
  open = false;
}

int ReplayPort::BytesWaiting() {
  Pump();
  if (!m_in.empty()) return int(std::min<size_t>(m_in.size(), 1 << 30));
  // Once hung up and drained, the port reports -1 rather than 0.
  return m_hungUp ? -1 : 0;
}

void ReplayPort::WaitForInput(uint32_t ms) {
  Pump();
  if (!m_in.empty() || m_hungUp) return;
  const uint32_t limit = Elapsed() + ms;
  uint32_t at;
  // With 100 ms elapsed and ms = 50, an event at 120 moves the clock to 120; an event at 200 moves
  // it only to 150.
  AdvanceTo(NextEvent(at) && at <= limit ? at : limit);
  Pump();
}

int ReplayPort::Read(void* buf, int n) {
  lastReadAt = Elapsed();
  Pump();
  // Each queued read error fails exactly one read, before any bytes are handed out.
  if (m_readErrors > 0) {
    --m_readErrors;
    return -1;
  }
  if (n <= 0) return 0;
  // The port's read time-outs: 5000 ms plus 800 ms per byte in all, 100 ms after a byte.
  const uint32_t deadline = Elapsed() + 5000 + 800 * uint32_t(n);
  uint32_t lastByte = 0;
  int got = 0;
  char* out = static_cast<char*>(buf);
  for (;;) {
    while (got < n && !m_in.empty()) {
      out[got++] = m_in.front();
      m_in.pop_front();
      lastByte = Elapsed();
    }
    if (!m_in.empty()) m_oldestAt = Elapsed();  // a later arrival; no earlier than this read
    if (got == n || m_hungUp) break;
    // After the first byte the limit is 100 ms past the last byte, capped by the overall deadline;
    // for n = 2 that deadline is 6600 ms after the start.
    const uint32_t limit = got > 0 ? std::min(lastByte + 100, deadline) : deadline;
    uint32_t at;
    if (!NextEvent(at) || at > limit) {
      AdvanceTo(limit);
      break;
    }
    AdvanceTo(at);
    Pump();
  }
  // A hang-up with nothing read gives -1; a partial read still returns its count.
  if (got == 0 && m_hungUp) return -1;
  received.append(out, size_t(got));
  return got;
}

int ReplayPort::Write(const void* buf, int n) {
  Pump();
  ++m_writeCount;
  attempted.append(static_cast<const char*>(buf), size_t(std::max(n, 0)));
  if (m_hungUp || (failWritesFrom > 0 && m_writeCount >= failWritesFrom)) return -1;
  writes.emplace_back(static_cast<const char*>(buf), size_t(std::max(n, 0)));
  // The k-th write, counted from one, uses replies[k-1], scheduled relative to now.
  const size_t k = size_t(m_writeCount - 1);
  if (k < replies.size()) Schedule(Elapsed() + replies[k].delay, Event{Kind::Data, replies[k].bytes, {}});
  return n;
}

void ReplayPort::Purge(bool output, bool input) {
  Pump();
  if (input) m_in.clear();
}

}  // namespace replay
