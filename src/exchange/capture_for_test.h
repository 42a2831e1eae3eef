// Puts bytes into the reply capture as SendRequest would leave them.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "exchange/exchange.h"
#include "exchange/reply_reader.h"

inline void LoadCapture(Exchange& exchange, std::string_view bytes) {
  const std::size_t count = std::min<std::size_t>(bytes.size(), kReplyCapacity);
  std::memcpy(exchange.ReplyBuffer, bytes.data(), count);
  TakeCapture(exchange, static_cast<std::int32_t>(count));
}

// What a reader of answers makes of these bytes as the capture.
template <typename Reader>
auto ReadAsCapture(std::string_view bytes, Reader reader) {
  Exchange exchange;
  LoadCapture(exchange, bytes);
  return reader(exchange);
}
