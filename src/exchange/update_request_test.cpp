#include "exchange/update_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "net/socket_layer.h"
#include "net/socket_test_peer.h"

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
  EXPECT_EQ(line.length, 4 + 35 + 255 * 3 + 10 + 255 + 11 + 15 + 9);
  EXPECT_EQ(line.View().substr(line.View().size() - 9), " HTTP/1.0");
  const RequestLine widest = BuildRequestLine(user, user, "255.255.255.255");
  EXPECT_EQ(widest.length, 1614);
}

// A connection to a peer on loopback that plays its part on a thread of its own
// and hands back the request it received.
class CaptureTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_port_ = ServerPort;
    saved_bounds_ = ReplyBounds;
    ServerPort = listener_.Port();
    ConnectError = "";
    ASSERT_TRUE(ConnectToServer("127.0.0.1")) << ConnectError.View();
    peer_ = listener_.Accept();
  }
  void TearDown() override {
    if (peer_thread_.joinable()) peer_thread_.join();
    ClosePeer(peer_);
    ServerPort = saved_port_;
    ReplyBounds = saved_bounds_;
  }

  // The peer reads the request, then sends each part after its pause, then
  // closes unless told to hold the connection open.
  struct Part {
    int pause_ms;
    std::string bytes;
  };
  void Peer(std::vector<Part> parts, bool close_after) {
    peer_thread_ = std::thread([this, parts = std::move(parts), close_after] {
      request_.set_value(ReceiveRequest(peer_));
      for (const Part& part : parts) {
        std::this_thread::sleep_for(milliseconds(part.pause_ms));
        SendToPeer(peer_, part.bytes);
      }
      if (close_after) ClosePeer(peer_);
      if (close_after) peer_ = -1;
    });
  }

  // Sends the request and returns how long the capture took.
  static milliseconds Send(const RequestLine& line) {
    const auto start = Clock::now();
    SendRequest(line);
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  }

  static std::string Captured() {
    return std::string(reinterpret_cast<const char*>(ReplyBuffer), static_cast<std::size_t>(ReplyLen));
  }

  LoopbackListener listener_;
  int peer_ = -1;
  std::promise<std::string> request_;
  std::thread peer_thread_;
  std::int32_t saved_port_ = 0;
  CaptureBounds saved_bounds_;
};

TEST_F(CaptureTest, SendsTheRequestAndCapturesAReplyThatEndsWithTheClose) {
  const std::string reply = "HTTP/1.0 200 OK\r\n\r\n<TITLE>1015</TITLE>\r\n";
  Peer({{0, reply}}, true);
  const milliseconds took = Send(BuildRequestLine("demo", "p&ss word", "192.0.2.7"));
  EXPECT_EQ(request_.get_future().get(),
            "GET /cgi-bin/cgi_updateip.exe?username=demo&password=p%26ss%20word"
            "&ipaddress=192.0.2.7 HTTP/1.0\r\n\r\n");
  EXPECT_EQ(Captured(), reply);
  EXPECT_EQ(ReplyPos, 0);
  EXPECT_LT(took, milliseconds(500));
}

TEST_F(CaptureTest, SendsALongRequestWhole) {
  Peer({}, true);
  const RequestLine line = BuildRequestLine(std::string(255, ' '), std::string(255, '#'), "10.0.0.1");
  Send(line);
  EXPECT_EQ(request_.get_future().get(), std::string(line.View()) + "\r\n\r\n");
  EXPECT_EQ(ReplyLen, 0);
}

struct ReplyCase {
  const char* what;
  std::string reply;
  std::int32_t length;
};

TEST(CaptureLimits, KeepsAtMost5120BytesAndStopsAtAZeroByte) {
  const ReplyCase cases[] = {
      {"longer than the buffer", std::string(6000, 'r'), 5120},
      {"shorter", std::string(300, 'r'), 300},
      {"a zero byte at index 100", std::string(100, 'r') + '\0' + std::string(50, 'r'), 100},
      {"closed without an answer", "", 0},
  };
  for (const ReplyCase& c : cases) {
    LoopbackListener listener;
    const std::int32_t saved_port = ServerPort;
    ServerPort = listener.Port();
    ASSERT_TRUE(ConnectToServer("127.0.0.1"));
    const int peer = listener.Accept();
    std::thread play([&] {
      ReceiveRequest(peer);
      SendToPeer(peer, c.reply);
      ClosePeer(peer);
    });
    SendRequest(BuildRequestLine("u", "p", "10.0.0.1"));
    play.join();
    ServerPort = saved_port;
    EXPECT_EQ(ReplyLen, c.length) << c.what;
    EXPECT_EQ(ReplyBuffer[kReplyCapacity], 0) << c.what;
  }
}

TEST_F(CaptureTest, AReplyInPartsWithinTheWindowIsCapturedWhole) {
  ReplyBounds = {3000, 600};
  Peer({{0, "HTTP/1.0 200 OK\r\n"}, {200, "\r\n<TITLE>1015</TITLE>\r\n"}}, false);
  const milliseconds took = Send(BuildRequestLine("u", "p", "10.0.0.1"));
  EXPECT_EQ(Captured(), "HTTP/1.0 200 OK\r\n\r\n<TITLE>1015</TITLE>\r\n");
  EXPECT_GE(took, milliseconds(590));  // the peer kept the connection open
  EXPECT_LT(took, milliseconds(1200));
}

TEST_F(CaptureTest, APartAfterTheWindowIsNotCaptured) {
  ReplyBounds = {3000, 300};
  Peer({{0, "first"}, {700, "late"}}, false);
  Send(BuildRequestLine("u", "p", "10.0.0.1"));
  EXPECT_EQ(Captured(), "first");
}

TEST_F(CaptureTest, ASilentPeerEndsTheCaptureAtTheSendBound) {
  ReplyBounds = {500, 100};
  Peer({}, false);
  const milliseconds took = Send(BuildRequestLine("u", "p", "10.0.0.1"));
  EXPECT_EQ(ReplyLen, 0);
  EXPECT_GE(took, milliseconds(490));
  EXPECT_LT(took, milliseconds(1000));
}

}  // namespace
