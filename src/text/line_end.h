// How the program's text lines end. The service's reply follows the protocol:
// a CR ends a line, and an LF right after that CR belongs to its line end; an
// LF anywhere else is an ordinary byte of the line. The settings file is
// written by people and their tools, so an LF alone ends one of its lines too.
#pragma once

constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;

// Whether the byte after a line's CR is part of the same line end.
constexpr bool BelongsToLineEnd(unsigned char after_cr) { return after_cr == kLf; }

// Which bytes end a line: a CR alone (the service's reply), or an LF alone
// too (the settings file, and the answers of the other services, which are
// written by people and their tools, as Unix editors and here-documents write
// them). A CR takes the LF right after it into its line end either way.
enum class LineEnds : unsigned char { kAtCr, kAtCrOrLf };

constexpr bool EndsLine(unsigned char byte, LineEnds ends) {
  return byte == kCr || (byte == kLf && ends == LineEnds::kAtCrOrLf);
}
