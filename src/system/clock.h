// The program's clocks and its one kind of wait, as the platform gives them.
#pragma once

#include <cstdint>

// The wall clock, in whole seconds since 1970-01-01 00:00:00 UTC: the times a
// scheduled run keeps and shows. QUORVAL_TEST_CLOCK=SECONDS in the
// environment sets it, so that the end-to-end suite can run the program
// under a clock that is wrong (a router's that boots in 1970), as no test
// can set the machine's.
std::int64_t WallClockSeconds();
// The system's own (clock-posix.cpp, clock-win32.cpp).
std::int64_t SystemWallClockSeconds();

// A monotonic clock in microseconds from an arbitrary start, for the run's
// bounds: never set back, and fine enough that a bound, rounded up to whole
// milliseconds for the waits, never ends before its time.
std::int64_t MonotonicMicroseconds();

// The whole milliseconds until `end` on that clock, rounded up, so that a
// wait for them never ends early; 0 once it has passed.
std::int32_t MillisecondsUntil(std::int64_t end);
std::int32_t MillisecondsBetween(std::int64_t now, std::int64_t end);

// The calling thread waits this long; an interrupted wait goes on.
void Pause(std::int32_t milliseconds);
