#include <gtest/gtest.h>
#include <netdb.h>

#include <cerrno>

#include "net/socket_errors.h"
#include "net/socket_error_codes-posix.h"

namespace {

struct CodeCase {
  int error_number;
  int winsock;
  const char* text;
};

TEST(WinsockCode, TranslatesTheErrorsAUserMeets) {
  const CodeCase cases[] = {
      {ECONNREFUSED, 10061, "Connection refused"},
      {ETIMEDOUT, 10060, "Connection timed out"},
      {EHOSTUNREACH, 10065, "No route to host"},
      {ENETUNREACH, 10051, "Network is unreachable"},
      {ECONNRESET, 10054, "Connection reset by peer"},
      {EWOULDBLOCK, 10035, "Operation would block"},
      {EADDRNOTAVAIL, 10049, "Can't assign requested address"},
      {EPIPE, 10032, "Broken pipe"},
  };
  for (const CodeCase& c : cases) {
    EXPECT_EQ(WinsockCode(c.error_number), c.winsock) << c.text;
    EXPECT_EQ(SocketErrorText(WinsockCode(c.error_number)).View(), c.text);
  }
}

TEST(ResolverCode, GivesTheHostErrors) {
  EXPECT_EQ(ResolverCode(EAI_NONAME, 0), 11001);
  EXPECT_EQ(ResolverCode(EAI_AGAIN, 0), 11002);
  EXPECT_EQ(ResolverCode(EAI_FAIL, 0), 11003);
  EXPECT_EQ(ResolverCode(EAI_NODATA, 0), 11004);
  EXPECT_EQ(ResolverCode(EAI_SYSTEM, ECONNREFUSED), 10061);
}

}  // namespace
