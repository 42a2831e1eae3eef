// One request on the connection that stands and the capture of what the peer
// answers, within fixed bounds of size and time: the update's exchange with
// the service, the address echo's and the health check's.
#pragma once

#include <cstdint>
#include <string_view>

#include "exchange/exchange.h"

// How long the capture waits: the product's bounds, which the tests shorten.
struct CaptureBounds {
  std::int32_t since_send_ms = 15250;
  std::int32_t since_first_data_ms = 1000;
};

// Sends all of `request` on the exchange's connection, then captures the
// answer until the peer closes the connection, kReplyCapacity bytes have come,
// or the bounds' time has passed since the first data or since the send.
void ExchangeOnConnection(Exchange& exchange, std::string_view request, const CaptureBounds& bounds);
