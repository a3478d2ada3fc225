#include "tests/replay/VirtualClock.h"

#include "platform/Tick.h"

namespace {
uint32_t g_now = 0;
}

namespace vclock {
uint32_t Now() { return g_now; }
void Set(uint32_t ms) { g_now = ms; }
void Advance(uint32_t ms) { g_now += ms; }  // wraps as the real counter does
}  // namespace vclock

namespace platform {
uint32_t GetTickCount() { return g_now; }
void Sleep(uint32_t ms) { g_now += ms; }
}  // namespace platform
