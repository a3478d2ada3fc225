#pragma once
// A tick counter that moves only when the program sleeps or a test moves it. Linked in place of
// platform/Tick.cpp (it defines platform::GetTickCount and platform::Sleep), so that runs with
// time-outs and row delays replay in no real time. Single-threaded use only.
#include <cstdint>

namespace vclock {

uint32_t Now();
void Set(uint32_t ms);
void Advance(uint32_t ms);

}  // namespace vclock
