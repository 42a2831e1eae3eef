#include "exchange/update_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "socket_test_peer.h"

namespace {

// The steps the exchange told, in their order.
std::vector<UpdateStep> told_steps;
void Tell(UpdateStep step) { told_steps.push_back(step); }

struct AnswerCase {
  const char* what;
  std::string reply;  // what the service sends before it closes
  UpdateOutcome outcome;
  std::int32_t http_status;
  std::int32_t return_code;
  std::string message;
  std::vector<UpdateStep> steps;
};

// The service on a real loopback socket: it takes the request, sends its
// reply and closes, on a thread of its own while the exchange runs.
TEST(ExchangeUpdate, ConnectsSendsTheLineAndReadsTheAnswerInOneCall) {
  const std::vector<UpdateStep> both{UpdateStep::kConnected, UpdateStep::kAnswered};
  const std::vector<UpdateStep> connected{UpdateStep::kConnected};
  const AnswerCase cases[] = {
      {"updated", "HTTP/1.0 200 OK\r\n\r\n<TITLE>1015</TITLE>\r\n", UpdateOutcome::kUpdated, 200, 1015,
       "Updated successfully", both},
      {"refused", "HTTP/1.0 200 OK\r\n\r\n<TITLE>1002</TITLE>\r\n", UpdateOutcome::kRefused, 200, 1002,
       "Incorrect password entered", both},
      {"an HTTP error", "HTTP/1.0 503 Busy\r\n\r\n", UpdateOutcome::kHttpError, 503, 0, "", connected},
      {"no answer", "", UpdateOutcome::kNoAnswer, 0, 0, "", connected},
  };
  for (const AnswerCase& c : cases) {
    LoopbackListener listener;
    std::string request;
    std::thread service([&] {
      const int peer = listener.Accept();
      request = ReceiveRequest(peer);
      SendToPeer(peer, c.reply);
      ClosePeer(peer);
    });
    Exchange exchange;
    told_steps.clear();
    const UpdateAnswer answer = ExchangeUpdate(exchange, "127.0.0.1", BuildRequestLine("demo", "pw", "192.0.2.7"),
                                               Tell, {listener.Port()});
    service.join();
    EXPECT_EQ(request, "GET /cgi-bin/cgi_updateip.exe?username=demo&password=pw&ipaddress=192.0.2.7 HTTP/1.0\r\n\r\n")
        << c.what;
    EXPECT_EQ(answer.outcome, c.outcome) << c.what;
    EXPECT_EQ(answer.http_status, c.http_status) << c.what;
    EXPECT_EQ(answer.result.return_code, c.return_code) << c.what;
    EXPECT_EQ(answer.result.message.View(), c.message) << c.what;
    EXPECT_EQ(told_steps, c.steps) << c.what;
    EXPECT_EQ(exchange.connection.ClientSocket, kInvalidSocket) << c.what;  // released for the health check
  }
}

TEST(ExchangeUpdate, AServiceThatCannotBeReachedLeavesItsReasonAndNoStep) {
  Exchange exchange;
  told_steps.clear();
  const UpdateAnswer answer =
      ExchangeUpdate(exchange, "127.0.0.1", BuildRequestLine("u", "p", "192.0.2.7"), Tell, {RefusingPort()});
  EXPECT_EQ(answer.outcome, UpdateOutcome::kNoConnection);
  EXPECT_EQ(exchange.connection.FailedAt, ConnectFailure::kConnect);
  EXPECT_EQ(exchange.connection.ConnectError.View(), "Unable to connect (Connection refused)");
  EXPECT_TRUE(told_steps.empty());
  EXPECT_EQ(exchange.connection.ClientSocket, kInvalidSocket);
}

}  // namespace
