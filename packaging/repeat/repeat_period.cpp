#include "repeat_period.h"

PeriodReading ReadPeriod(std::string_view text, long& seconds) {
  if (text.empty()) return PeriodReading::kEmpty;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return PeriodReading::kNoNumber;
    // Past the longest period the digits no longer matter, only that they are digits.
    if (value <= kLongestPeriod) value = value * 10 + (c - '0');
  }
  if (value < kShortestPeriod) return PeriodReading::kTooShort;
  if (value > kLongestPeriod) return PeriodReading::kTooLong;
  seconds = value;
  return PeriodReading::kSeconds;
}
