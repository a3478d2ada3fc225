#pragma once
// A simulated instrument on the master side of a real pseudo-terminal. The program under test
// opens the slave side as its serial port; a script run on the instrument's own thread sends and
// receives bytes as an instrument would.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace sim {

class SimInstrument {
 public:
  SimInstrument();   // opens the pseudo-terminal, raw 8-bit both ways
  ~SimInstrument();  // joins the script, closes both sides
  SimInstrument(const SimInstrument&) = delete;
  SimInstrument& operator=(const SimInstrument&) = delete;

  // The path of the slave side, the "serial port" of the program under test.
  const std::string& PortPath() const { return m_slavePath; }

  // Runs script on the instrument's thread. Join waits for it.
  void Play(std::function<void(SimInstrument&)> script);
  void Join();

  // --- for scripts ---
  void Send(std::string_view bytes);
  // Reads until n bytes have come or timeoutMs passed; returns what came.
  std::string Receive(size_t n, uint32_t timeoutMs);
  // Reads until the bytes received end with `ending` or timeoutMs passed.
  std::string ReceiveUntil(std::string_view ending, uint32_t timeoutMs);
  // Reads whatever comes until quietMs pass without a byte (or maxMs in all).
  std::string ReceiveUntilQuiet(uint32_t quietMs, uint32_t maxMs);
  // Pulls the cable: closes the master side, so the program's port sees a hang-up.
  void HangUp();

  // Everything the instrument received so far, in order.
  std::string Received() const;

 private:
  int ReadSome(char* buf, size_t n, uint32_t timeoutMs);
  int m_master = -1;
  int m_slave = -1;  // kept open so that the master side stays usable between the port's opens
  std::string m_slavePath;
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::string m_received;
};

}  // namespace sim
