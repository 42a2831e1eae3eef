#include "exchange/http_get.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GetRequest, NamesTheHostAndTheProgramAndNothingElse) {
  EXPECT_EQ(BuildGetRequest(ParseHostPath("echo.example/ip"), "0.01").View(),
            "GET /ip HTTP/1.0\r\nHost: echo.example\r\nUser-Agent: quorval/0.01\r\n\r\n");
  // A byte that would end the request line or split it goes as %XX.
  EXPECT_EQ(BuildGetRequest({"e x", std::string("/a b\x7F\xFE\t%", 8)}, "0.01").View(),
            "GET /a%20b%7F%FE%09% HTTP/1.0\r\nHost: e%20x\r\nUser-Agent: quorval/0.01\r\n\r\n");
  const GetRequest widest = BuildGetRequest({std::string(255, ' '), std::string(255, ' ')}, "0.01");
  EXPECT_EQ(widest.length, 4 + 765 + 17 + 765 + 22 + 4 + 4);
}

}  // namespace
