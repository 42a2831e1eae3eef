#include "net/socket_errors.h"

#include <gtest/gtest.h>

namespace {

struct ErrorTextCase {
  std::int32_t code;
  const char* text;
};

TEST(SocketErrorText, GivesTheTableTextOrNothing) {
  const ErrorTextCase cases[] = {
      {10001, "Not owner"},  // the first
      {10049, "Can't assign requested address"},
      {10060, "Connection timed out"},
      {10061, "Connection refused"},
      {10065, "No route to host"},
      {10047, "Address family not supported by protocol family"},  // the longest, 47 bytes
      {10100, "OS/2 Error"},  // the last
      {10002, ""}, {10067, ""}, {10099, ""}, {10000, ""}, {10101, ""},
      {0, ""}, {11001, ""}, {-1, ""},
  };
  for (const ErrorTextCase& c : cases) {
    EXPECT_EQ(SocketErrorText(c.code).View(), c.text) << c.code;
  }
}

TEST(SocketErrorText, TheTableHoldsFortyThreeTexts) {
  int count = 0;
  for (std::int32_t code = 10000; code <= 10100; ++code) count += SocketErrorText(code).Length() > 0;
  EXPECT_EQ(count, 43);
}

}  // namespace
