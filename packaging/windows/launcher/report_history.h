// The history of the task's runs, reports.txt: each run's report behind a
// line of its own, "--- TIME UTC, exit code N", the oldest first, and never
// more than kHistoryBound bytes: the oldest runs are dropped first, whole.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::size_t kHistoryBound = 65536;

// The line in front of a run's report, with its CR LF, into `out` (64 bytes
// are enough); returns its length.
std::size_t RunHeading(char* out, int year, int month, int day, int hour, int minute, int second,
                       unsigned long exit_code);

// The newest whole runs of `history` that leave `room` bytes or fewer: a run
// begins at the file's start or at a heading right after a CR LF, which no
// report line holds (a line of the report ends at its first CR).
std::string_view HistoryToKeep(std::string_view history, std::size_t room);
