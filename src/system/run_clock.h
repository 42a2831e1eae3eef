// The time left until a bound on the monotonic clock (clock.h), as the run's
// waits take it.
#pragma once

#include <cstdint>

// The whole milliseconds until `end` on the monotonic clock, rounded up, so
// that a wait for them never ends early; 0 once it has passed.
std::int32_t MillisecondsUntil(std::int64_t end);
std::int32_t MillisecondsBetween(std::int64_t now, std::int64_t end);
