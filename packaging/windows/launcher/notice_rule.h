// When the launcher shows a notification: when a run fails (any exit status
// but 0) and the run before it did not, a fresh install's first failure
// included, and again at most once a day while runs keep failing; once,
// when a run updates or has nothing to send after a failure that was
// notified, to say that it is mended. A run the user has just asked for (the
// one after the settings were edited) tells its failure whatever the once a
// day, and its update too. What it needs of the runs before is kept in one
// small file, last-notice: the last run's exit status and the time of the
// last notification of a failure, 0 once it is mended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct NoticeMemory {
  unsigned long last_code = 0;   // none remembered counts as a run that did not fail
  std::int64_t notified_at = 0;  // seconds since 1970 UTC, 0 for never
};

constexpr std::int64_t kNoticeAgainAfter = 86400;

// Whether this run's exit status calls for a notification of its failure now.
bool ShouldNotify(const NoticeMemory& before, unsigned long code, std::int64_t now);

enum class Notice : unsigned char {
  kNone,
  kFailure,  // "the address was not updated"
  kMended,   // "updating works again": the first good run after a notified failure
  kUpdated,  // "the address is updated": a run the user asked for that updated
};

// What a run shows: by its exit status, whether it updated (rather than
// having nothing to send), and whether the user has just asked for it.
Notice NoticeFor(const NoticeMemory& before, unsigned long code, bool updated, std::int64_t now, bool asked);

// What the next run is to know; `notified`: a failure's notification was shown.
NoticeMemory AfterRun(const NoticeMemory& before, unsigned long code, std::int64_t now,
                      bool notified);

// The file's text, "CODE NOTIFIED_AT\r\n", and back; a damaged file reads as none.
constexpr std::size_t kNoticeMost = 48;
std::size_t FormatNotice(const NoticeMemory& memory, char (&out)[kNoticeMost]);
NoticeMemory ParseNotice(std::string_view text);
