#include "exchange/address_echo.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "exchange/capture_for_test.h"
#include "net/local_address.h"
#include "socket_test_peer.h"

namespace {

struct AnswerCase {
  const char* what;
  std::string answer;
  EchoOutcome outcome;
  std::int32_t status;
  const char* address;  // when the outcome is kAddress
};

const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";

TEST(EchoAnswerReading, OnlyA200WhoseShortTextHoldsOneDottedQuadGivesAnAddress) {
  using O = EchoOutcome;
  const AnswerCase cases[] = {
      {"plain", kOk + "203.0.113.7\n", O::kAddress, 200, "203.0.113.7"},
      {"a page", kOk + "<html><head><title>Current IP Check</title></head><body>Current IP Address: "
                       "198.51.100.23</body></html>\r\n", O::kAddress, 200, "198.51.100.23"},
      {"two addresses", kOk + "a 1.2.3.4 b 5.6.7.8", O::kPage, 200, ""},
      {"the same one twice", kOk + "a 1.2.3.4 b 1.2.3.4.", O::kAddress, 200, "1.2.3.4"},
      {"at the body's very end", kOk + "0.0.0.0", O::kAddress, 200, "0.0.0.0"},
      {"the highest", kOk + "255.255.255.255", O::kAddress, 200, "255.255.255.255"},
      {"between letters", kOk + "ip=203.0.113.7;", O::kAddress, 200, "203.0.113.7"},
      {"lines ended by LF alone", "HTTP/1.0 200 OK\nServer: x\n\n203.0.113.7", O::kAddress, 200,
       "203.0.113.7"},
      {"lines ended by CR alone", "HTTP/1.0 200 OK\rServer: x\r\r203.0.113.7", O::kAddress, 200,
       "203.0.113.7"},
      {"a longer run beside one", kOk + "1.2.3.4.5 then 6.7.8.9", O::kPage, 200, ""},
      {"a version beside one", kOk + "v2.4.1 at 6.7.8.9", O::kAddress, 200, "6.7.8.9"},
      {"no address", kOk + "hello\r\n", O::kNoAddress, 200, ""},
      {"an empty body", kOk, O::kNoAddress, 200, ""},
      {"no empty line: no body", "HTTP/1.0 200 OK\r\nX: 203.0.113.7\r\n", O::kNoAddress, 200, ""},
      {"an address in a header only", "HTTP/1.0 200 OK\r\nX: 203.0.113.7\r\n\r\nnone", O::kNoAddress,
       200, ""},
      {"a number above 255", kOk + "203.0.113.256", O::kNoAddress, 200, ""},
      {"four digits", kOk + "1234.0.113.7", O::kNoAddress, 200, ""},
      {"five numbers", kOk + "1.2.3.4.5", O::kNoAddress, 200, ""},
      {"three numbers", kOk + "1.2.3", O::kNoAddress, 200, ""},
      {"a dot in front", kOk + ".1.2.3.4", O::kNoAddress, 200, ""},
      {"a sentence's full stop", kOk + "Your IP is 203.0.113.62.", O::kAddress, 200, "203.0.113.62"},
      {"a full stop, then a line end", kOk + "1.2.3.4.\r\n", O::kAddress, 200, "1.2.3.4"},
      {"two dots behind", kOk + "1.2.3.4..", O::kNoAddress, 200, ""},
      {"a version in a tag first", kOk + "<meta name=\"version\" content=\"2.4.1.0\"><p>203.0.113.7</p>",
       O::kAddress, 200, "203.0.113.7"},
      {"a tag that never closes", kOk + "<p title=\"1.2.3.4", O::kNoAddress, 200, ""},
      {"a comparison is no tag's end", kOk + "a > 1.2.3.4", O::kAddress, 200, "1.2.3.4"},
      {"two dots", kOk + "1.2..3.4", O::kNoAddress, 200, ""},
      {"a sign is no digit", kOk + "-1.2.3.4", O::kAddress, 200, "1.2.3.4"},
      {"a comment is not read", kOk + "<!-- <b>10.0.0.1</b> -->198.51.100.25", O::kAddress, 200, "198.51.100.25"},
      {"a comment that never ends", kOk + "<!-- 198.51.100.25", O::kNoAddress, 200, ""},
      // The text a reader sees: 64 bytes at most, each run of blanks and line
      // ends one byte, none at the ends.
      {"64 bytes", kOk + "\r\n  <p>" + std::string(52, 'x') + " \t\r\n 203.0.113.7</p>\r\n\r\n", O::kAddress, 200,
       "203.0.113.7"},
      {"65 bytes", kOk + std::string(53, 'x') + " 203.0.113.7", O::kPage, 200, ""},
      {"a sign-in page", kOk + "<html><body><h1>Welcome to the cafe network</h1><p>Sign in to continue"
                               "</p><form>...</form><footer>Portal firmware 2.4.1.7</footer></body></html>",
       O::kPage, 200, ""},
      {"a long page without an address", kOk + std::string(200, 'x'), O::kPage, 200, ""},
      {"not found", "HTTP/1.0 404 Not Found\r\n\r\n203.0.113.7", O::kHttpError, 404, ""},
      {"a server error", "HTTP/1.1 503 Busy\r\n\r\n", O::kHttpError, 503, ""},
      {"no status line", "203.0.113.7\r\n", O::kHttpError, 0, ""},
      {"nothing at all", "", O::kNoAnswer, 0, ""},
  };
  for (const AnswerCase& c : cases) {
    const EchoAnswer answer = ReadAsCapture(c.answer, ReadEchoAnswer);
    EXPECT_EQ(answer.outcome, c.outcome) << c.what;
    EXPECT_EQ(answer.status, c.status) << c.what;
    if (c.outcome == O::kAddress) {
      EXPECT_EQ(AddressToText(answer.address).View(), c.address) << c.what;
    }
  }
}

// The echo service on real loopback sockets, playing its answer on a thread
// of its own while the program asks.
class EchoExchange : public testing::Test {
 protected:
  EchoAnswer Ask(const std::string& answer, bool close_after = true, const CaptureBounds& bounds = {}) {
    std::thread play([&] {
      const int peer = listener_.Accept();
      request_ = ReceiveRequest(peer);
      SendToPeer(peer, answer);
      if (close_after) ClosePeer(peer);
    });
    const EchoAnswer got =
        AskAddressEcho(exchange_, ParseHostPath("127.0.0.1/ip"), "0.01", {listener_.Port()}, bounds);
    play.join();
    return got;
  }
  Exchange exchange_;
  LoopbackListener listener_;
  std::string request_;
};

TEST_F(EchoExchange, AsksOnceAndReadsTheAnswer) {
  const EchoAnswer answer = Ask(kOk + "203.0.113.7\n");
  EXPECT_EQ(request_, "GET /ip HTTP/1.0\r\nHost: 127.0.0.1\r\nUser-Agent: quorval/0.01\r\n\r\n");
  EXPECT_EQ(answer.outcome, EchoOutcome::kAddress);
  EXPECT_EQ(AddressToText(answer.address).View(), "203.0.113.7");
  EXPECT_EQ(exchange_.connection.ClientSocket, kInvalidSocket);  // the connection is released for the update's
}

TEST_F(EchoExchange, KeepsNoMoreThan5120Bytes) {
  // Line ends in front of the address, which a reader passes over.
  const std::string filler(5120 - kOk.size(), '\n');
  EXPECT_EQ(Ask(kOk + filler + "203.0.113.7").outcome, EchoOutcome::kNoAddress);
  EXPECT_EQ(Ask(kOk + filler.substr(11) + "203.0.113.7").outcome, EchoOutcome::kAddress);
}

TEST_F(EchoExchange, ASilentServiceIsNoAnswer) {
  const EchoAnswer answer = Ask("", false, {300, 100});
  EXPECT_EQ(answer.outcome, EchoOutcome::kNoAnswer);
}

TEST(EchoUnreachable, ARefusedConnectionLeavesItsReason) {
  Exchange exchange;
  const EchoAnswer answer = AskAddressEcho(exchange, ParseHostPath("127.0.0.1"), "0.01", {RefusingPort()});
  EXPECT_EQ(answer.outcome, EchoOutcome::kNoConnection);
  EXPECT_EQ(exchange.connection.ConnectError.View(), "Unable to connect (Connection refused)");
  EXPECT_EQ(exchange.connection.ClientSocket, kInvalidSocket);
}

}  // namespace
