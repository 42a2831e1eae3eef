#include "text/text_number.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct NumberCase {
  const char* text;
  std::int32_t value;
};

TEST(TextToInt, ReadsWhatIsANumberAndGivesZeroForTheRest) {
  const NumberCase cases[] = {
      {"", 0},            {" ", 0},  {"+", 0},  {"-", 0},  {"$", 0},  {"-$", 0},
      {"+-5", 0},         // a second sign
      {"- 5", 0},         // a blank after the sign
      {"0x10", 0},        {"1e3", 0},
      {"12 ", 0},         // a trailing blank is a byte left over
      {"\t12", 0},        // only the blank is skipped, not the tab
      {" 12", 12},        {"+5", 5},   {"-5", -5},   {"007", 7},
      {"$ff", 255},       {"$FF", 255},  {"$000000000F", 15},  // leading zeros do not count
      {"$100000000", 0},  // a ninth significant digit
      {"$FFFFFFFF", -1},  {"$80000000", INT32_MIN},  {"-$10", -16},  {"-$FFFFFFFF", 1},
      {"$1g", 0},         {"2147483647", 2147483647},  {"-2147483647", -2147483647},
      {"2147483648", 0},  {"-2147483648", 0},  {"4294967296", 0},  {"5000000000", 0},
      {"99999999999999999999", 0},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(IntToText, WritesPlainDecimal) {
  const NumberCase cases[] = {
      {"0", 0}, {"7", 7}, {"255", 255}, {"-1", -1}, {"-12", -12},
      {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(IntToText(c.value).View(), c.text);
}

}  // namespace
