// The clocks as the run reads them: the wall clock, which a test may set, and
// the time left until a bound on the monotonic clock (clock.h).
#pragma once

#include <cstdint>

// The wall clock, in whole seconds since 1970-01-01 00:00:00 UTC: the times a
// scheduled run keeps and shows. QUORVAL_TEST_CLOCK=SECONDS in the
// environment sets it, so that the end-to-end suite can run the program
// under a clock that is wrong (a router's that boots in 1970), as no test
// can set the machine's.
std::int64_t WallClockSeconds();

// The whole milliseconds until `end` on the monotonic clock, rounded up, so
// that a wait for them never ends early; 0 once it has passed.
std::int32_t MillisecondsUntil(std::int64_t end);
std::int32_t MillisecondsBetween(std::int64_t now, std::int64_t end);
