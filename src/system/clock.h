// The program's clocks and its one kind of wait, as the platform gives them
// (clock-posix.cpp, clock-win32.cpp).
#pragma once

#include <cstdint>

// The wall clock, in whole seconds since 1970-01-01 00:00:00 UTC, as the
// system keeps it (a scheduled run reads it through WallClockSeconds,
// schedule/wall_clock.h).
std::int64_t SystemWallClockSeconds();

// A monotonic clock in microseconds from an arbitrary start, for the run's
// bounds: never set back, and fine enough that a bound, rounded up to whole
// milliseconds for the waits, never ends before its time.
std::int64_t MonotonicMicroseconds();

// The calling thread waits this long; an interrupted wait goes on.
void Pause(std::int32_t milliseconds);
