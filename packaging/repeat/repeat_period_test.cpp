#include "repeat_period.h"

#include <gtest/gtest.h>

#include <string>

TEST(RepeatPeriod, TakesWholeSecondsFromAMinuteToADay) {
  struct Case {
    std::string text;
    PeriodReading reading;
    long seconds;
  };
  const Case cases[] = {
      {"600", PeriodReading::kSeconds, 600},
      {"60", PeriodReading::kSeconds, 60},
      {"86400", PeriodReading::kSeconds, 86400},
      {"0600", PeriodReading::kSeconds, 600},
      {"59", PeriodReading::kTooShort, 0},
      {"0", PeriodReading::kTooShort, 0},
      {"86401", PeriodReading::kTooLong, 0},
      {"99999999999999999999999", PeriodReading::kTooLong, 0},
      {"", PeriodReading::kEmpty, 0},
      {"10m", PeriodReading::kNoNumber, 0},
      {" 600", PeriodReading::kNoNumber, 0},
      {"600 ", PeriodReading::kNoNumber, 0},
      {"-600", PeriodReading::kNoNumber, 0},
      {"+600", PeriodReading::kNoNumber, 0},
      {"6e2", PeriodReading::kNoNumber, 0},
      {"99999999999999999999999x", PeriodReading::kNoNumber, 0},
  };
  for (const Case& c : cases) {
    long seconds = 0;
    EXPECT_EQ(ReadPeriod(c.text, seconds), c.reading) << '"' << c.text << '"';
    EXPECT_EQ(seconds, c.seconds) << '"' << c.text << '"';
  }
}
