#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, as a 32-bit count that wraps. Measure intervals as the
// unsigned difference of two readings so that waits end on time across the wrap.
uint32_t GetTickCount();

// Sleeps without spinning.
void Sleep(uint32_t ms);

}  // namespace platform
