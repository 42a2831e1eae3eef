// The update's whole exchange with the service, in one call: the connection,
// the request line sent, the reply captured, its status and title read, and
// the return code's words, as one value.
#pragma once

#include <cstdint>

#include "exchange/bounded_exchange.h"
#include "exchange/exchange.h"
#include "exchange/reply_result.h"
#include "exchange/update_request.h"
#include "net/socket_layer.h"
#include "text/short_text.h"

enum class UpdateOutcome : std::uint8_t {
  kNoConnection,  // the service was never reached: the reason is in ConnectError and FailedAt
  kNoAnswer,      // connected, but no byte of an answer came before the close or the bounds
  kHttpError,     // an answer whose status is not 200
  kUpdated,       // the service registered the address: codes 1015 and 1017
  kRefused,       // any other return code
};

struct UpdateAnswer {
  UpdateOutcome outcome = UpdateOutcome::kNoConnection;
  std::int32_t http_status = 0;  // the status read, once connected; 0 for none
  ReplyResult result{};          // the return code and its words, after a 200
};

// The steps the exchange has passed, told as each passes, so that the
// report's lines come when their steps do and not all at the end.
enum class UpdateStep : std::uint8_t {
  kConnected,  // the connection stands; the request goes next
  kAnswered,   // the answer's status is 200; its title is read next
};
using UpdateSteps = void (*)(UpdateStep step);

// Connects to the host, sends the line and captures the reply within the
// bounds, reads it, and releases the connection for the next one.
UpdateAnswer ExchangeUpdate(Exchange& exchange, const ShortText& host, const RequestLine& line, UpdateSteps told,
                            const ConnectOptions& options = {}, const CaptureBounds& bounds = {});
