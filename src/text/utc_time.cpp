#include "text/utc_time.h"

namespace {

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

// The proleptic Gregorian date of a day counted from 1970-01-01, by whole
// 400-year eras of 146,097 days.
CivilDate DateOfDay(std::int64_t days) {
  days += 719468;  // counted from 0000-03-01, so that a leap day ends its year
  const std::int64_t era = days / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;  // 0 for March
  const int day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  const int month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Writes the value's last `width` digits into the text from `at` on.
void PutDigits(ShortText& text, int at, std::int64_t value, int width) {
  for (int i = at + width - 1; i >= at; --i, value /= 10)
    text.bytes[i] = static_cast<unsigned char>('0' + value % 10);
}

}  // namespace

ShortText UtcText(UtcSeconds seconds) {
  if (seconds < 0) seconds = 0;
  const CivilDate date = DateOfDay(seconds / kDay);
  const UtcSeconds of_day = seconds % kDay;
  // Years up to 9999: the clock of a machine that runs this program.
  ShortText text("0000-00-00 00:00:00 UTC");
  PutDigits(text, 0, date.year, 4);
  PutDigits(text, 5, date.month, 2);
  PutDigits(text, 8, date.day, 2);
  PutDigits(text, 11, of_day / kHour, 2);
  PutDigits(text, 14, of_day % kHour / kMinute, 2);
  PutDigits(text, 17, of_day % kMinute, 2);
  return text;
}
