// Lines end at a CR; an LF right after it belongs to the line end, an LF
// anywhere else is an ordinary byte. Bytes after the last CR never make a line.
#include "exchange/reply_reader.h"

#include "exchange/update_request.h"

ShortText PendingLine;

namespace {
constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
constexpr int kMostHeaderLines = 201;
}  // namespace

ShortText ReadReplyLine() {
  while (ReplyPos < ReplyLen) {
    const unsigned char byte = ReplyBuffer[ReplyPos];
    if (byte == kCr) {
      const ShortText line = PendingLine;
      PendingLine = ShortText();
      // The look-ahead may be the zero byte behind the capture, which is always there.
      ReplyPos += ReplyBuffer[ReplyPos + 1] == kLf ? 2 : 1;
      return line;
    }
    if (PendingLine.length < ShortText::kCapacity) PendingLine.bytes[PendingLine.length++] = byte;
    ++ReplyPos;
  }
  return {};
}

std::int32_t ReadStatusCode() {
  const ShortText status_line = ReadReplyLine();
  for (int count = 1; count <= kMostHeaderLines; ++count) {
    if (ReadReplyLine().Length() == 0) break;
  }
  return TextToInt(SubText(status_line, 10, 3));
}
