#include "report_history.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Heading(int minute, unsigned long code) {
  char line[kHeadingMost];
  return std::string(line, RunHeading(line, {2026, 12, 24, 11, minute, 7}, {2026, 12, 24, 10, minute, 7}, code));
}

TEST(ReportHistory, EachRunHasAHeadingWithItsLocalAndUtcTimesAndExitCode) {
  EXPECT_EQ(Heading(5, 0), "--- 2026-12-24 11:05:07 (2026-12-24 10:05:07 UTC), exit code 0\r\n");
  const std::string widest = Heading(59, 4294967295UL);
  EXPECT_EQ(widest, "--- 2026-12-24 11:59:07 (2026-12-24 10:59:07 UTC), exit code 4294967295\r\n");
  EXPECT_LE(widest.size(), kHeadingMost);
  char line[kHeadingMost];
  EXPECT_EQ(std::string(line, RunHeading(line, {2027, 1, 1, 0, 30, 0}, {2026, 12, 31, 23, 30, 0}, 2)),
            "--- 2027-01-01 00:30:00 (2026-12-31 23:30:00 UTC), exit code 2\r\n");
}

TEST(ReportHistory, TheOldestRunsAreDroppedFirstAndWhole) {
  const std::string first = Heading(1, 0) + "QUORVAL v0.01\r\n\r\n\xFE Done.\r\n";
  const std::string second = Heading(2, 0) + "\xFE a title with an LF\n--- inside\r\n";
  const std::string third = Heading(3, 1) + "\xFE Done.\r\n";
  const std::string history = first + second + third;
  EXPECT_EQ(HistoryToKeep(history, history.size()), history);
  EXPECT_EQ(HistoryToKeep(history, history.size() - 1), second + third);
  EXPECT_EQ(HistoryToKeep(history, second.size() + third.size()), second + third);
  EXPECT_EQ(HistoryToKeep(history, third.size() + 5), third);
  EXPECT_EQ(HistoryToKeep(history, 4), "e.\r\n");  // no run fits whole
  EXPECT_EQ(HistoryToKeep("", 10), "");
}

}  // namespace
