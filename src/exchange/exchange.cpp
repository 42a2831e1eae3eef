#include "exchange/exchange.h"

#include <cstring>

void TakeCapture(Exchange& exchange, std::int32_t count) {
  std::memset(exchange.ReplyBuffer + count, 0, sizeof exchange.ReplyBuffer - static_cast<std::size_t>(count));
  exchange.ReplyPos = 0;
  exchange.ReplyLen = ZeroTerminatedLength(exchange.ReplyBuffer);
  exchange.PendingLine = ShortText();
}
