/*
 * Gives a millisecond tick from the steady clock cut to 32 bits, and a sleep that blocks the
 * thread.
 */
#include "platform/Tick.h"

#include <chrono>
#include <thread>

namespace platform {

uint32_t GetTickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  // Keeps the low 32 bits, so the count wraps about every 49.7 days.
  return static_cast<uint32_t>(ms.count());
}

void Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
