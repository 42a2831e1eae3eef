// How the program's text lines end, in the settings file and in the service's
// reply alike: a CR ends a line, and an LF right after that CR belongs to its
// line end. An LF anywhere else is an ordinary byte of the line.
#pragma once

constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;

// Whether the byte after a line's CR is part of the same line end.
constexpr bool BelongsToLineEnd(unsigned char after_cr) { return after_cr == kLf; }
