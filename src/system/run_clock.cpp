#include "system/run_clock.h"

#include <cstdint>

#include "system/clock.h"

std::int32_t MillisecondsUntil(std::int64_t end) { return MillisecondsBetween(MonotonicMicroseconds(), end); }

std::int32_t MillisecondsBetween(std::int64_t now, std::int64_t end) {
  constexpr std::int64_t kMicrosecondsPerMillisecond = 1000;
  const std::int64_t left = end - now;
  if (left <= 0) return 0;
  const std::int64_t milliseconds = (left + kMicrosecondsPerMillisecond - 1) / kMicrosecondsPerMillisecond;
  return milliseconds > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(milliseconds);
}
