/*
 * Checks that Sleep(30) advances GetTickCount by at least 30 milliseconds.
 */
#include "platform/Tick.h"

#include <gtest/gtest.h>

TEST(Tick, SleepAdvancesTheCounter) {
  uint32_t start = platform::GetTickCount();
  platform::Sleep(30);
  uint32_t elapsed = platform::GetTickCount() - start;
  EXPECT_GE(elapsed, 30u);
}
