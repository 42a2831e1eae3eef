#include "exchange/reply_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/capture_for_test.h"

namespace {

// Every line up to the end of the capture, and the position after each.
std::vector<std::string> AllLines(Exchange& exchange, std::string_view capture) {
  LoadCapture(exchange, capture);
  std::vector<std::string> lines;
  while (exchange.ReplyPos < exchange.ReplyLen) lines.emplace_back(ReadReplyLine(exchange).View());
  return lines;
}

struct LinesCase {
  const char* what;
  std::string capture;
  std::vector<std::string> lines;
};

TEST(ReadReplyLine, EndsLinesAtCrWithAnOptionalLf) {
  Exchange exchange;
  const LinesCase cases[] = {
      {"CR alone ends a line", "a\rb\r\n", {"a", "b"}},
      {"CR CR LF", "a\r\r\n", {"a", ""}},
      {"LF alone is a byte", "a\nb\r\n", {"a\nb"}},
      {"a CR at the very end", "x\r", {"x"}},
      {"bytes after the last CR", "a\r\nx", {"a", ""}},  // the call that meets the end gives ""
      {"no CR at all", "HTTP/1.0 200 OK\n\n", {""}},
      {"LF CR", "a\n\rb\r", {"a\n", "b"}},
  };
  for (const LinesCase& c : cases) EXPECT_EQ(AllLines(exchange, c.capture), c.lines) << c.what;
}

TEST(ReadReplyLine, KeepsTheFirst255BytesOfALongLine) {
  Exchange exchange;
  LoadCapture(exchange, std::string(300, 'x') + "\r\nnext\r\n");
  EXPECT_EQ(ReadReplyLine(exchange).View(), std::string(255, 'x'));
  EXPECT_EQ(ReadReplyLine(exchange).View(), "next");
}

TEST(ReadReplyLine, AfterTheEndGivesEmptyTextsAndStays) {
  Exchange exchange;
  LoadCapture(exchange, "a\r\nrest");
  ReadReplyLine(exchange);
  EXPECT_EQ(ReadReplyLine(exchange).View(), "");
  EXPECT_EQ(exchange.PendingLine.View(), "rest");  // kept, never returned as a line
  EXPECT_EQ(ReadReplyLine(exchange).View(), "");
  EXPECT_EQ(exchange.ReplyPos, exchange.ReplyLen);
}

struct StatusCase {
  std::string capture;
  std::int32_t status;
};

TEST(ReadStatusCode, ReadsPositionsTenToTwelve) {
  Exchange exchange;
  const StatusCase cases[] = {
      {"HTTP/1.0 200 OK\r\n\r\n", 200},
      {"HTTP/1.1 200 OK\r\n\r\n", 200},
      {"HTTP/1.0 404 Not Found\r\n\r\n", 404},
      {"HTTP/1.0 2000 OK\r\n\r\n", 200},   // three bytes only
      {"HTTP/1.0  200 OK\r\n\r\n", 20},    // ' 20': the blank is skipped
      {"HTTP/1.0 -12\r\n\r\n", -12},
      {"HTTP/1.0 20\r\n", 20},
      {"HTTP/1.0\r\n", 0},                 // shorter than 10 bytes
      {"HTTP/1.0 abc\r\n", 0},
      {"", 0},
      {"HTTP/1.0 200 OK\n\n", 0},          // no CR: the first read meets the end
  };
  for (const StatusCase& c : cases) {
    LoadCapture(exchange, c.capture);
    EXPECT_EQ(ReadStatusCode(exchange), c.status) << c.capture;
  }
}

TEST(ReadStatusCode, ConsumesTheHeaderBlockUpToItsEmptyLine) {
  Exchange exchange;
  LoadCapture(exchange, "HTTP/1.0 200 OK\r\nA: 1\r\nB: 2\r\n\r\nbody\r\n");
  EXPECT_EQ(ReadStatusCode(exchange), 200);
  EXPECT_EQ(ReadReplyLine(exchange).View(), "body");

  LoadCapture(exchange, "HTTP/1.0 200 OK\r\n\r\nbody\r\n");  // no header lines at all
  EXPECT_EQ(ReadStatusCode(exchange), 200);
  EXPECT_EQ(ReadReplyLine(exchange).View(), "body");
}

TEST(ReadStatusCode, ReadsAtMost201HeaderLines) {
  Exchange exchange;
  std::string capture = "HTTP/1.0 200 OK\r\n";
  for (int i = 1; i <= 250; ++i) {
    // Appended piece by piece: g++ 12 at -O3 sees a false overlap in "H" + ... + "\r\n".
    capture += 'H';
    capture += std::to_string(i);
    capture += "\r\n";
  }
  LoadCapture(exchange, capture);
  EXPECT_EQ(ReadStatusCode(exchange), 200);
  EXPECT_EQ(ReadReplyLine(exchange).View(), "H202");
}

}  // namespace
