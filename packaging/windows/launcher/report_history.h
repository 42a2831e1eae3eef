// The history of the task's runs, reports.txt: each run's report behind a
// line of its own, "--- LOCAL TIME (UTC TIME UTC), exit code N", the oldest
// first, and never more than kHistoryBound bytes: the oldest runs are dropped
// first, whole.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::size_t kHistoryBound = 65536;

// A time of day on a calendar, as the system gives it.
struct CalendarTime {
  int year, month, day, hour, minute, second;
};

// The line in front of a run's report, with its CR LF, into `out` (96 bytes
// are enough): the local time the user's clock shows, the same moment in
// UTC, the exit code; returns its length.
constexpr std::size_t kHeadingMost = 96;
std::size_t RunHeading(char* out, const CalendarTime& local, const CalendarTime& utc, unsigned long exit_code);

// The newest whole runs of `history` that leave `room` bytes or fewer: a run
// begins at the file's start or at a heading right after a CR LF, which no
// report line holds (a line of the report ends at its first CR).
std::string_view HistoryToKeep(std::string_view history, std::size_t room);
