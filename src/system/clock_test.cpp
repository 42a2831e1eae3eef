#include "system/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>

#include "system/run_clock.h"

namespace {

TEST(Clock, TheWallClockIsTheTimeOfDay) {
  EXPECT_NEAR(static_cast<double>(SystemWallClockSeconds()), static_cast<double>(std::time(nullptr)),
              2.0);
}

struct RemainderCase {
  std::int64_t left_us;
  std::int32_t milliseconds;
};

// A wait of the rounded milliseconds never ends before the bound.
TEST(MonotonicClock, TheTimeLeftRoundsUpToWholeMilliseconds) {
  const RemainderCase cases[] = {
      {-5000, 0}, {0, 0}, {1, 1}, {999, 1}, {1000, 1}, {1001, 2}, {15250000, 15250},
      {15250001, 15251}, {std::int64_t{1} << 50, INT32_MAX},
  };
  for (const RemainderCase& c : cases) {
    EXPECT_EQ(MillisecondsBetween(7000000, 7000000 + c.left_us), c.milliseconds) << c.left_us;
  }
}

TEST(MonotonicClock, RunsForwardWithTheSystemsOwn) {
  // The system's clock brackets the program's: a busy machine (an emulator
  // under load) may stall between any two readings.
  const auto start = std::chrono::steady_clock::now();
  const std::int64_t first = MonotonicMicroseconds();
  Pause(20);
  const std::int64_t second = MonotonicMicroseconds();
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(second - first, 20000);
  EXPECT_LE(second - first, elapsed.count() + 1000);
}

}  // namespace
