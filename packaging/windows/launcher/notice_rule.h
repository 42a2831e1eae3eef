// When the launcher shows a notification: when a run fails (any exit status
// but 0) and the run before it did not, a fresh install's first failure
// included, and again at most once a day while runs keep failing. Runs that
// update or have nothing to send show none. What it needs of the runs before
// is kept in one small file, last-notice: the last run's exit status and the
// time of the last notification.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct NoticeMemory {
  unsigned long last_code = 0;   // none remembered counts as a run that did not fail
  std::int64_t notified_at = 0;  // seconds since 1970 UTC, 0 for never
};

constexpr std::int64_t kNoticeAgainAfter = 86400;

// Whether this run's exit status calls for a notification now.
bool ShouldNotify(const NoticeMemory& before, unsigned long code, std::int64_t now);

// What the next run is to know.
NoticeMemory AfterRun(const NoticeMemory& before, unsigned long code, std::int64_t now,
                      bool notified);

// The file's text, "CODE NOTIFIED_AT\r\n", and back; a damaged file reads as none.
constexpr std::size_t kNoticeMost = 48;
std::size_t FormatNotice(const NoticeMemory& memory, char (&out)[kNoticeMost]);
NoticeMemory ParseNotice(std::string_view text);
