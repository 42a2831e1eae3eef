// One request on the connection that stands (ClientSocket) and the capture of
// what the peer answers, within fixed bounds of size and time: the update's
// exchange with the service, and the address echo's.
#pragma once

#include <cstdint>
#include <string_view>

// How long the capture waits: the product's bounds, which the tests shorten.
struct CaptureBounds {
  std::int32_t since_send_ms = 15250;
  std::int32_t since_first_data_ms = 1000;
};

// Sends all of `request`, then receives into `buffer` until the peer closes
// the connection, `capacity` bytes have come, or the bounds' time has passed
// since the first data or since the send. Returns the bytes captured.
std::int32_t ExchangeOnConnection(std::string_view request, unsigned char* buffer,
                                  std::int32_t capacity, const CaptureBounds& bounds);
