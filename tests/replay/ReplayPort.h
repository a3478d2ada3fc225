#pragma once
// An in-memory serial port whose far side replays a script: bytes that arrive at given times
// after the open, a hang-up, a failed read, or bytes sent in reply to each write. Time is the
// virtual tick counter (tests/replay/VirtualClock.h): waits and read time-outs move it instead of
// sleeping. Single-threaded: the run calls it from the thread that drives the replay.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "link/Port.h"

namespace replay {

class ReplayPort : public vlink::IPort {
 public:
  enum class Kind { Data, HangUp, ReadError, Hook };
  struct Event {
    Kind kind = Kind::Data;
    std::string bytes;          // Data
    std::function<void()> hook;  // Hook: something else happens at that moment
  };
  struct Reply {
    uint32_t delay = 0;  // after the write
    std::string bytes;
  };

  // An event `at` ms after the port is opened.
  void Schedule(uint32_t at, Event e) { m_events.emplace(at, std::move(e)); }
  // The k-th reply goes out reply.delay ms after the k-th write.
  std::vector<Reply> replies;
  // Writes from this one on (1-based) fail as on a port whose far side has gone; 0: never.
  int failWritesFrom = 0;
  bool failOpen = false;

  // What the run did.
  std::string received;             // every byte a read gave, in order
  std::vector<std::string> writes;  // every write that went out
  std::string attempted;            // the bytes of every write tried, failed ones included
  int opens = 0;
  int closes = 0;
  bool open = false;
  // Times in ms after the open: the start of the last read, and the close. At the close: when the
  // oldest byte still waiting came (if any), and whether a hang-up or failed read has happened.
  uint32_t lastReadAt = 0;
  uint32_t closedAt = 0;
  bool waitingAtClose = false;
  uint32_t oldestWaitingAt = 0;
  bool faulted = false;

  bool Open(vlink::IPrompter& prompter) override;
  void Close() override;
  int BytesWaiting() override;
  void WaitForInput(uint32_t ms) override;
  int Read(void* buf, int n) override;
  int Write(const void* buf, int n) override;
  void Purge(bool output, bool input) override;

 private:
  uint32_t Elapsed() const;
  void AdvanceTo(uint32_t elapsed);
  void Pump();  // takes in every event that is due
  bool NextEvent(uint32_t& at) const;

  std::multimap<uint32_t, Event> m_events;
  std::deque<char> m_in;
  uint32_t m_oldestAt = 0;  // when the oldest byte in m_in came
  uint32_t m_openTick = 0;
  bool m_hungUp = false;
  int m_readErrors = 0;
  int m_writeCount = 0;
};

}  // namespace replay
