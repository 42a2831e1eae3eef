#include "exchange/bounded_exchange.h"

#include <algorithm>

#include "net/socket_layer.h"
#include "system/clock.h"
#include "system/run_clock.h"

namespace {

constexpr std::int32_t kWouldBlock = 10035;
constexpr std::int32_t kInterrupted = 10004;
constexpr std::int32_t kSendRetryMs = 10;

// A point on the socket layer's monotonic clock `milliseconds` from now.
std::int64_t After(std::int32_t milliseconds) {
  return MonotonicMicroseconds() + std::int64_t{milliseconds} * 1000;
}

bool TryAgain(int result) {
  return result < 0 && (LastSocketError() == kWouldBlock || LastSocketError() == kInterrupted);
}

// A send may take only part of the request; the rest follows until all is out,
// the connection fails, or the capture's time is up.
void SendAll(SocketHandle socket, std::string_view bytes, std::int64_t end) {
  const auto* next = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  while (left > 0) {
    const int sent = SocketWrite(socket, next, static_cast<std::int32_t>(left), 0);
    if (sent > 0) {
      next += sent;
      left -= static_cast<std::size_t>(sent);
    } else if (!TryAgain(sent) || MillisecondsUntil(end) == 0) {
      return;
    } else if (LastSocketError() == kWouldBlock) {
      Pause(kSendRetryMs);
    }
  }
}

std::int32_t Capture(SocketHandle socket, unsigned char* buffer, std::int32_t capacity, std::int64_t end,
                     std::int32_t since_first_data_ms) {
  std::int32_t captured = 0;
  bool data_seen = false;
  while (captured < capacity) {
    const std::int32_t wait = MillisecondsUntil(end);
    if (wait == 0 || !DataWaiting(socket, wait)) break;
    const int count = SocketRead(socket, buffer + captured, capacity - captured, 0);
    if (count == 0 || (count < 0 && !TryAgain(count))) break;  // closed, or failed
    if (count < 0) continue;
    captured += count;
    if (!data_seen) {
      data_seen = true;
      end = std::min(end, After(since_first_data_ms));
    }
  }
  return captured;
}

}  // namespace

void ExchangeOnConnection(Exchange& exchange, std::string_view request, const CaptureBounds& bounds) {
  const SocketHandle socket = exchange.connection.ClientSocket;
  const std::int64_t end = After(bounds.since_send_ms);
  SendAll(socket, request, end);
  TakeCapture(exchange, Capture(socket, exchange.ReplyBuffer, kReplyCapacity, end, bounds.since_first_data_ms));
}
