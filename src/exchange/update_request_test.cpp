/*
 * Checks the request line byte for byte, then sends it over loopback to a scripted peer. Play
 * connects, starts the peer's thread, sends the line and captures the reply; the tests then look
 * at what arrived on either side and how long it took. Tests of the time bounds keep the
 * connection open, so that a close cannot end the capture first.
 */
#include "exchange/update_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/socket_layer.h"
#include "socket_test_peer.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

struct RequestCase {
  const char* what;
  std::string user_name;
  std::string password;
  std::string line;
};

TEST(BuildRequestLine, PercentEncodesTheAccountAndNothingElse) {
  const std::string path = "GET /cgi-bin/cgi_updateip.exe?username=";
  // The zero byte case gives its length, 2, since a string made from the literal alone would stop
  // before the zero.
  const RequestCase cases[] = {
      {"plain", "demo", "s3cret", path + "demo&password=s3cret&ipaddress=192.0.2.7 HTTP/1.0"},
      {"empty values", "", "", path + "&password=&ipaddress=192.0.2.7 HTTP/1.0"},
      {"reserved bytes", "a b", "&#%+= \n", path + "a%20b&password=%26%23%25%2B%3D%20%0A&ipaddress=192.0.2.7 HTTP/1.0"},
      {"unreserved stay", "A-Z.a_z~09", "~", path + "A-Z.a_z~09&password=~&ipaddress=192.0.2.7 HTTP/1.0"},
      {"high and zero bytes", std::string("\xFE\x00", 2), "\x7F", path + "%FE%00&password=%7F&ipaddress=192.0.2.7 HTTP/1.0"},
  };
  for (const RequestCase& c : cases) {
    EXPECT_EQ(BuildRequestLine(c.user_name, c.password, "192.0.2.7").View(), c.line) << c.what;
  }
}

TEST(BuildRequestLine, KeepsLongValuesWhole) {
  const std::string user(255, '&');
  const std::string password(255, 'p');
  const RequestLine line = BuildRequestLine(user, password, "255.255.255.255");
  // In order: "GET ", the path up to "username=", 255 '&' as "%26", "&password=", 255 plain bytes,
  // "&ipaddress=", the address and " HTTP/1.0", 1,104 bytes in all. Encoding the password too adds
  // 255 * 2 = 510, which gives the 1,614 below.
  EXPECT_EQ(line.length, 4 + 35 + 255 * 3 + 10 + 255 + 11 + 15 + 9);
  EXPECT_EQ(line.View().substr(line.View().size() - 9), " HTTP/1.0");
  const RequestLine widest = BuildRequestLine(user, user, "255.255.255.255");
  EXPECT_EQ(widest.length, 1614);
}

// A peer on loopback that plays its part on a thread of its own while the
// request is sent and the reply captured.
class CaptureTest : public testing::Test {
 protected:
  struct Part {
    int pause_ms;
    std::string bytes;
  };

  // Connects, and while the line is sent and the reply captured the peer reads
  // the request, sends each part after its pause and then closes, unless told
  // to hold the connection open. Returns how long the capture took.
  milliseconds Play(const RequestLine& line, const std::vector<Part>& parts, bool close_after,
                        const CaptureBounds& bounds = {}) {
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    EXPECT_TRUE(ConnectToServer(exchange_.connection, "127.0.0.1", {listener_.Port()}))
        << exchange_.connection.ConnectError.View();
    const int peer = listener_.Accept();
    std::thread play([&] {
      request_ = ReceiveRequest(peer);
      for (const Part& part : parts) {
        std::this_thread::sleep_for(milliseconds(part.pause_ms));
        SendToPeer(peer, part.bytes);
      }
      if (close_after) ClosePeer(peer);
    });
    // Started after the connect and the accept, so that the result covers the send and the capture
    // alone.
    const auto start = Clock::now();
    SendRequest(exchange_, line, bounds);
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    // Joined before a test reads request_, which the peer's thread writes; the thread also refers
    // to parts and peer, which must outlive it.
    play.join();
    // Closed only once the capture has returned, so the peer's close cannot be what ended it.
    if (!close_after) ClosePeer(peer);
    return took;
  }

  std::string Captured() const {
    return std::string(reinterpret_cast<const char*>(exchange_.ReplyBuffer),
                       static_cast<std::size_t>(exchange_.ReplyLen));
  }

  Exchange exchange_;
  LoopbackListener listener_;
  std::string request_;
};

const RequestLine kPlainLine = BuildRequestLine("u", "p", "10.0.0.1");

TEST_F(CaptureTest, SendsTheRequestAndCapturesAReplyThatEndsWithTheClose) {
  const std::string reply = "HTTP/1.0 200 OK\r\n\r\n<TITLE>1015</TITLE>\r\n";
  const milliseconds took =
      Play(BuildRequestLine("demo", "p&ss word", "192.0.2.7"), {{0, reply}}, true);
  EXPECT_EQ(request_,
            "GET /cgi-bin/cgi_updateip.exe?username=demo&password=p%26ss%20word"
            "&ipaddress=192.0.2.7 HTTP/1.0\r\n\r\n");
  EXPECT_EQ(Captured(), reply);
  EXPECT_EQ(exchange_.ReplyPos, 0);
  EXPECT_LT(took, milliseconds(500));
}

TEST_F(CaptureTest, SendsALongRequestWhole) {
  const RequestLine line = BuildRequestLine(std::string(255, ' '), std::string(255, '#'), "10.0.0.1");
  Play(line, {}, true);
  EXPECT_EQ(request_, std::string(line.View()) + "\r\n\r\n");
  EXPECT_EQ(exchange_.ReplyLen, 0);
}

struct ReplyCase {
  const char* what;
  std::string reply;
  std::int32_t length;
};

TEST_F(CaptureTest, KeepsAtMost5120BytesAndStopsAtAZeroByte) {
  const ReplyCase cases[] = {
      {"longer than the buffer", std::string(6000, 'r'), 5120},
      {"shorter", std::string(300, 'r'), 300},
      {"a zero byte at index 100", std::string(100, 'r') + '\0' + std::string(50, 'r'), 100},
      {"closed without an answer", "", 0},
  };
  for (const ReplyCase& c : cases) {
    Play(kPlainLine, {{0, c.reply}}, true);
    EXPECT_EQ(exchange_.ReplyLen, c.length) << c.what;
    // The byte behind the longest capture must be 0 even when the reply, 6000 bytes here, is
    // longer than the buffer.
    EXPECT_EQ(exchange_.ReplyBuffer[kReplyCapacity], 0) << c.what;
  }
}

TEST_F(CaptureTest, AReplyInPartsWithinTheWindowIsCapturedWhole) {
  // The second part comes about 200 ms into the 600 ms that start with the first data. The peer
  // then stays silent but connected, so the capture ends near 600 ms, far from the 3000 ms send
  // bound.
  const milliseconds took = Play(
      kPlainLine, {{0, "HTTP/1.0 200 OK\r\n"}, {200, "\r\n<TITLE>1015</TITLE>\r\n"}}, false, {3000, 600});
  EXPECT_EQ(Captured(), "HTTP/1.0 200 OK\r\n\r\n<TITLE>1015</TITLE>\r\n");
  EXPECT_GE(took, milliseconds(590));  // the peer kept the connection open
  EXPECT_LT(took, milliseconds(1200));
}

TEST_F(CaptureTest, APartAfterTheWindowIsNotCaptured) {
  // The late part comes about 400 ms after the 300 ms window has ended.
  Play(kPlainLine, {{0, "first"}, {700, "late"}}, false, {3000, 300});
  EXPECT_EQ(Captured(), "first");
}

TEST_F(CaptureTest, ASilentPeerEndsTheCaptureAtTheSendBound) {
  // No data comes, so the 100 ms window never starts and the 500 ms since the send decide.
  const milliseconds took = Play(kPlainLine, {}, false, {500, 100});
  EXPECT_EQ(exchange_.ReplyLen, 0);
  EXPECT_GE(took, milliseconds(490));
  EXPECT_LT(took, milliseconds(1000));
}

}  // namespace
