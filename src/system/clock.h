// The program's clocks and its one kind of wait, as the platform gives them.
#pragma once

#include <cstdint>

// The wall clock, in whole seconds since 1970-01-01 00:00:00 UTC: the times a
// scheduled run keeps and shows.
std::int64_t WallClockSeconds();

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
