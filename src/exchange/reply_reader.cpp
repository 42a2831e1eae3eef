// Lines end as text/line_end.h says. Bytes after the last CR never make a line.
#include "exchange/reply_reader.h"

#include "exchange/update_request.h"
#include "text/line_end.h"
#include "text/text_number.h"

ShortText PendingLine;

// The settings file shares only the line end rule with this reader: the reply
// is a capture in memory whose look-ahead byte is always there, and its lines
// build on PendingLine, which the title scan leaves between them.
ShortText ReadReplyLine() {
  while (ReplyPos < ReplyLen) {
    const unsigned char byte = ReplyBuffer[ReplyPos];
    if (byte == kCr) {
      const ShortText line = PendingLine;
      PendingLine = ShortText();
      // The look-ahead may be the zero byte behind the capture, which is always there.
      ReplyPos += BelongsToLineEnd(ReplyBuffer[ReplyPos + 1]) ? 2 : 1;
      return line;
    }
    if (PendingLine.length < ShortText::kCapacity) PendingLine.bytes[PendingLine.length++] = byte;
    ++ReplyPos;
  }
  return {};
}

std::int32_t ReadStatusCode() {
  const ShortText status_line = ReadReplyLine();
  for (int count = 1; count <= kMostReplyLines; ++count) {
    if (ReadReplyLine().Length() == 0) break;
  }
  return TextToInt(SubText(status_line, 10, 3));
}
