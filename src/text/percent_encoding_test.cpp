#include "text/percent_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Encoded(std::string_view value, PercentRule rule) {
  char out[64];
  return {out, PercentEncode(value, rule, out)};
}

// Each rule at the bytes where it changes its mind.
TEST(PercentEncode, EachRuleKeepsItsOwnBytes) {
  struct Case {
    PercentRule rule;
    std::string value;
    std::string encoded;
  };
  const Case cases[] = {
      {PercentRule::kUnreserved, "Az09-._~", "Az09-._~"},
      {PercentRule::kUnreserved, "a b&c=%/+", "a%20b%26c%3D%25%2F%2B"},
      {PercentRule::kUnreserved, std::string("\x00\x7f\x80\xff", 4), "%00%7F%80%FF"},
      {PercentRule::kVisible, "/a%20b?c=d!~", "/a%20b?c=d!~"},
      {PercentRule::kVisible, std::string(" \x1f\x7f\xff", 4), "%20%1F%7F%FF"},
      {PercentRule::kVisibleButPercent, "!a%~", "!a%25~"},
      {PercentRule::kVisibleButPercent, std::string(" \n\x7f\x80", 4), "%20%0A%7F%80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Encoded(c.value, c.rule), c.encoded) << c.value;
}

TEST(PercentEncode, TheHexDigitsReadBack) {
  for (char digit = 0; digit < 127; ++digit) {
    const std::string_view hex = "0123456789ABCDEF";
    const std::size_t at = hex.find(digit);
    EXPECT_EQ(UpperHexValue(digit), at == std::string_view::npos ? 16U : at) << int{digit};
  }
}

}  // namespace
