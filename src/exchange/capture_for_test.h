// Puts bytes into the reply capture as SendRequest would leave them.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "exchange/reply_reader.h"
#include "exchange/update_request.h"

inline void LoadCapture(std::string_view bytes) {
  std::memset(ReplyBuffer, 0, sizeof ReplyBuffer);
  std::memcpy(ReplyBuffer, bytes.data(), std::min<std::size_t>(bytes.size(), kReplyCapacity));
  ReplyPos = 0;
  ReplyLen = ZeroTerminatedLength(ReplyBuffer);
  PendingLine = ShortText();
}
