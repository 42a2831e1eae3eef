#include "text/utc_time.h"

#include <gtest/gtest.h>

namespace {

struct TimeCase {
  UtcSeconds seconds;
  const char* text;
};

TEST(UtcTime, ShowsTheCalendarDateAndTime) {
  const TimeCase cases[] = {
      {0, "1970-01-01 00:00:00 UTC"},
      {-5, "1970-01-01 00:00:00 UTC"},         // a clock before 1970
      {951782400, "2000-02-29 00:00:00 UTC"},  // a leap day of a year divisible by 400
      {951868799, "2000-02-29 23:59:59 UTC"},
      {1709251199, "2024-02-29 23:59:59 UTC"},
      {1740787199, "2025-02-28 23:59:59 UTC"},  // no leap day in 2025
      {1740787200, "2025-03-01 00:00:00 UTC"},
      {1798057267, "2026-12-23 20:21:07 UTC"},
      {2147483647, "2038-01-19 03:14:07 UTC"},  // past 32 bits
      {2147483648, "2038-01-19 03:14:08 UTC"},
      {4102444800, "2100-01-01 00:00:00 UTC"},  // 2100 has no leap day
      {253402300799, "9999-12-31 23:59:59 UTC"},
  };
  for (const TimeCase& c : cases) EXPECT_EQ(UtcText(c.seconds).View(), c.text) << c.seconds;
}

}  // namespace
