// Lines end as text/line_end.h says. Bytes after the last line end never make a line.
#include "exchange/reply_reader.h"

#include <cstring>

#include "text/text_number.h"

void TakeCapture(Exchange& exchange, std::int32_t count) {
  std::memset(exchange.ReplyBuffer + count, 0, sizeof exchange.ReplyBuffer - static_cast<std::size_t>(count));
  exchange.ReplyPos = 0;
  exchange.ReplyLen = ZeroTerminatedLength(exchange.ReplyBuffer);
  exchange.PendingLine = ShortText();
}

// The settings file shares only the line end rule with this reader: the reply
// is a capture in memory whose look-ahead byte is always there, and its lines
// build on PendingLine, which the title scan leaves between them.
ShortText ReadReplyLine(Exchange& exchange, LineEnds ends) {
  ShortText& pending = exchange.PendingLine;
  while (exchange.ReplyPos < exchange.ReplyLen) {
    const unsigned char byte = exchange.ReplyBuffer[exchange.ReplyPos];
    if (EndsLine(byte, ends)) {
      const ShortText line = pending;
      pending = ShortText();
      // The look-ahead may be the zero byte behind the capture, which is always there.
      exchange.ReplyPos += byte == kCr && BelongsToLineEnd(exchange.ReplyBuffer[exchange.ReplyPos + 1]) ? 2 : 1;
      return line;
    }
    if (pending.length < ShortText::kCapacity) pending.bytes[pending.length++] = byte;
    ++exchange.ReplyPos;
  }
  return {};
}

std::int32_t ReadStatusCode(Exchange& exchange, LineEnds ends) {
  const ShortText status_line = ReadReplyLine(exchange, ends);
  for (int count = 1; count <= kMostReplyLines; ++count) {
    if (ReadReplyLine(exchange, ends).Length() == 0) break;
  }
  return TextToInt(SubText(status_line, 10, 3));
}
