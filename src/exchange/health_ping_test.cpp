/*
 * Checks the health ping without a network: the path derived from a setting, and the outcome and
 * status read from answers loaded as captures.
 */
#include "exchange/health_ping.h"

#include <gtest/gtest.h>

#include "exchange/capture_for_test.h"

namespace {

TEST(HealthPing, APathForARunThatWentWellAndOneForARunThatDidNot) {
  struct Case {
    const char* setting;
    const char* well;
    const char* failed;
  };
  // The third setting has no path: it parses to "/", whose slash is cut before "/fail" goes on, so
  // the result is not "//fail".
  const Case cases[] = {
      {"hc.example/7f3a", "/7f3a", "/7f3a/fail"},
      {"http://hc.example/7f3a/", "/7f3a/", "/7f3a/fail"},
      {"hc.example", "/", "/fail"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PingTarget(ParseHostPath(c.setting), true).path.View(), c.well) << c.setting;
    EXPECT_EQ(PingTarget(ParseHostPath(c.setting), false).path.View(), c.failed) << c.setting;
    EXPECT_EQ(PingTarget(ParseHostPath(c.setting), false).host.View(), "hc.example") << c.setting;
  }
}

TEST(HealthPing, OnlyA2xxAnswerCountsAsHeard) {
  struct Case {
    const char* answer;
    PingOutcome outcome;
    std::int32_t status;
  };
  // "garbage" gives status 0 yet counts as kHttpError, since bytes did come; only the empty
  // capture is kNoAnswer.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\n\r\nOK", PingOutcome::kHeard, 200},
      {"HTTP/1.0 204 No Content\r\n\r\n", PingOutcome::kHeard, 204},
      {"HTTP/1.0 301 Moved\r\n\r\n", PingOutcome::kHttpError, 301},
      {"HTTP/1.0 404 Not Found\r\n\r\n", PingOutcome::kHttpError, 404},
      {"garbage", PingOutcome::kHttpError, 0},
      {"", PingOutcome::kNoAnswer, 0},
  };
  for (const Case& c : cases) {
    const PingAnswer answer = ReadAsCapture(c.answer, ReadPingAnswer);
    EXPECT_EQ(answer.outcome, c.outcome) << c.answer;
    EXPECT_EQ(answer.status, c.status) << c.answer;
  }
}

}  // namespace
