#include "notice_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::int64_t kNow = 1798200000;

TEST(NoticeRule, AFailureAfterARunThatDidNotFailAndThenOnceADay) {
  struct Case {
    const char* what;
    NoticeMemory before;
    unsigned long code;
    std::int64_t now;
    bool notify;
  };
  const Case cases[] = {
      {"an update", {}, 0, kNow, false},
      {"the first run of a fresh install fails", {}, 4, kNow, true},
      {"a failure after an update", {0, 0}, 2, kNow, true},
      {"still failing, notified an hour ago", {2, kNow - 3600}, 2, kNow, false},
      {"still failing, another way", {2, kNow - 3600}, 3, kNow, false},
      {"still failing, notified a day ago", {2, kNow - kNoticeAgainAfter}, 3, kNow, true},
      {"still failing, notified in the future (a clock set back)", {2, kNow + 600}, 2, kNow, true},
      {"the launcher could not start the run", {0, 0}, 125, kNow, true},
      {"a success after failures", {2, kNow - 60}, 0, kNow, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ShouldNotify(c.before, c.code, c.now), c.notify) << c.what;
}

TEST(NoticeRule, TheNextRunKnowsTheLastCodeAndTheLastNotification) {
  const NoticeMemory failed = AfterRun({}, 2, kNow, true);
  EXPECT_EQ(failed.last_code, 2UL);
  EXPECT_EQ(failed.notified_at, kNow);
  const NoticeMemory again = AfterRun(failed, 3, kNow + 600, false);
  EXPECT_EQ(again.notified_at, kNow);
  EXPECT_FALSE(ShouldNotify(again, 3, kNow + 1200));
  const NoticeMemory mended = AfterRun(again, 0, kNow + 1800, false);
  EXPECT_TRUE(ShouldNotify(mended, 2, kNow + 2400))
      << "a new failure after a run that did not fail";
}

TEST(NoticeRule, EachRunShowsItsNotice) {
  using N = Notice;
  struct Case {
    const char* what;
    NoticeMemory before;
    unsigned long code;
    bool updated;
    bool asked;
    Notice notice;
  };
  const NoticeMemory notified{2, kNow - 600};
  const Case cases[] = {
      {"a task's update", {}, 0, true, false, N::kNone},
      {"a task's run with nothing to send", {}, 0, false, false, N::kNone},
      {"the first failure", {}, 2, false, false, N::kFailure},
      {"a failure again within a day", notified, 3, false, false, N::kNone},
      {"a failure again, asked for after the settings were edited", notified, 4, false, true, N::kFailure},
      {"an update after a notified failure", notified, 0, true, false, N::kMended},
      {"nothing to send after a notified failure", notified, 0, false, false, N::kMended},
      {"the same, asked for: one notice for both", notified, 0, true, true, N::kMended},
      {"an update asked for", {}, 0, true, true, N::kUpdated},
      {"nothing to send, asked for", {}, 0, false, true, N::kNone},
      {"an update after a failure that was never notified", {2, 0}, 0, true, false, N::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoticeFor(c.before, c.code, c.updated, kNow, c.asked), c.notice) << c.what;
  }
  // Mended once: the memory forgets the failure, so the next good run shows nothing.
  const NoticeMemory after = AfterRun(notified, 0, kNow, false);
  EXPECT_EQ(NoticeFor(after, 0, true, kNow + 600, false), N::kNone);
}

TEST(NoticeRule, TheFileReadsBackAndADamagedOneIsNone) {
  char text[kNoticeMost];
  const NoticeMemory memory{4294967295UL, kNow};
  const std::string file(text, FormatNotice(memory, text));
  EXPECT_EQ(file, "4294967295 1798200000\r\n");
  EXPECT_EQ(ParseNotice(file).last_code, memory.last_code);
  EXPECT_EQ(ParseNotice(file).notified_at, memory.notified_at);
  for (const char* damaged : {"", "2", "2 \r\n", "x 1\r\n", "2 1", "2 1\r\nmore",
                              "4294967296 1\r\n", "99999999999999999999 1\r\n"}) {
    EXPECT_EQ(ParseNotice(damaged).last_code, 0UL) << damaged;
    EXPECT_EQ(ParseNotice(damaged).notified_at, 0) << damaged;
  }
}

}  // namespace
