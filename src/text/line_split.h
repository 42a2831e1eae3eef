// The one way the program splits bytes into lines: the service's reply, the
// other services' answers and the settings file. Lines end as line_end.h
// says; only the first 255 bytes of a line count, and the rest of it is
// passed over.
#pragma once

#include "text/line_end.h"
#include "text/short_text.h"

// No byte stops a line early.
constexpr int kNoStopByte = -1;

// Appends one line of `bytes` to `line` and takes its line end; `Bytes` has
// `bool Peek(unsigned char&)`, false at the end of the bytes (or once a read
// has failed), and `void Skip()`. True when a line end ended the line; false
// when the bytes ended first or at `stop`, a byte that ends the text and is
// left where it stands.
template <typename Bytes>
bool TakeLine(Bytes& bytes, LineEnds ends, ShortText& line, int stop = kNoStopByte) {
  unsigned char byte = 0;
  while (bytes.Peek(byte) && byte != stop) {
    bytes.Skip();
    if (EndsLine(byte, ends)) {
      if (byte == kCr && bytes.Peek(byte) && BelongsToLineEnd(byte)) bytes.Skip();
      return true;
    }
    if (line.length < ShortText::kCapacity) line.bytes[line.length++] = byte;
  }
  return false;
}
