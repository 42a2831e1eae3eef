// Lines end as text/line_end.h says. Bytes after the last line end never make a line.
#include "exchange/reply_reader.h"

#include "text/line_split.h"
#include "text/text_number.h"

namespace {

// The capture's unread bytes, as the line splitter takes them.
struct CaptureBytes {
  Exchange& exchange;

  bool Peek(unsigned char& byte) const {
    if (exchange.ReplyPos >= exchange.ReplyLen) return false;
    byte = exchange.ReplyBuffer[exchange.ReplyPos];
    return true;
  }
  void Skip() const { ++exchange.ReplyPos; }
};

}  // namespace

// A reply's lines build on PendingLine, which the title scan leaves between
// them; what follows the last line end stays there and makes no line.
ShortText ReadReplyLine(Exchange& exchange, LineEnds ends) {
  CaptureBytes bytes{exchange};
  if (!TakeLine(bytes, ends, exchange.PendingLine)) return {};
  const ShortText line = exchange.PendingLine;
  exchange.PendingLine = ShortText();
  return line;
}

std::int32_t ReadStatusCode(Exchange& exchange, LineEnds ends) {
  const ShortText status_line = ReadReplyLine(exchange, ends);
  for (int count = 1; count <= kMostReplyLines; ++count) {
    if (ReadReplyLine(exchange, ends).Length() == 0) break;
  }
  return TextToInt(SubText(status_line, 10, 3));
}
