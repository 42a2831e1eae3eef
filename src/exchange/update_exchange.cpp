#include "exchange/update_exchange.h"

#include "exchange/reply_reader.h"

namespace {

// The reply on the connection that stands, read once it is captured.
UpdateAnswer SendAndRead(Exchange& exchange, const RequestLine& line, UpdateSteps told, const CaptureBounds& bounds) {
  UpdateAnswer answer;
  SendRequest(exchange, line, bounds);
  answer.http_status = ReadStatusCode(exchange);
  if (answer.http_status != kHttpOk) {
    // Nothing came before the service closed or the time was up: a later run
    // that sends nothing says the service did not answer.
    answer.outcome = exchange.ReplyLen == 0 ? UpdateOutcome::kNoAnswer : UpdateOutcome::kHttpError;
    return answer;
  }
  told(UpdateStep::kAnswered);
  answer.result = ReturnCodeMessage(FindReplyTitle(exchange));
  answer.outcome = answer.result.updated ? UpdateOutcome::kUpdated : UpdateOutcome::kRefused;
  return answer;
}

}  // namespace

UpdateAnswer ExchangeUpdate(Exchange& exchange, const ShortText& host, const RequestLine& line, UpdateSteps told,
                            const ConnectOptions& options, const CaptureBounds& bounds) {
  UpdateAnswer answer;
  if (ConnectToServer(exchange.connection, host, options)) {
    told(UpdateStep::kConnected);
    answer = SendAndRead(exchange, line, told, bounds);
  }
  CloseConnection(exchange.connection);
  return answer;
}
