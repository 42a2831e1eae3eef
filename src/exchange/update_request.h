// The one update request and the capture of the service's reply.
#pragma once

#include <cstdint>

#include "exchange/bounded_exchange.h"
#include "text/short_text.h"

// The request line is sent whole, however long its values: with every byte of
// both values percent-encoded it reaches 1,614 bytes.
struct RequestLine {
  static constexpr int kCapacity = 2048;
  char bytes[kCapacity];
  int length = 0;

  std::string_view View() const { return {bytes, static_cast<std::size_t>(length)}; }
};

// "GET /cgi-bin/cgi_updateip.exe?username=...&password=...&ipaddress=... HTTP/1.0",
// with the user name and the password percent-encoded.
RequestLine BuildRequestLine(const ShortText& user_name, const ShortText& password,
                             const ShortText& address_text);

// Sends the line and the empty line after it on the exchange's connection,
// then captures the reply until the service closes, 5120 bytes have come, or
// the bounds' time has passed since the first data or since the send.
void SendRequest(Exchange& exchange, const RequestLine& line, const CaptureBounds& bounds = {});

