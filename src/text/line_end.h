// How the program's text lines end. The service's reply follows the protocol:
// a CR ends a line, and an LF right after that CR belongs to its line end; an
// LF anywhere else is an ordinary byte of the line. The settings file is
// written by people and their tools, so an LF alone ends one of its lines too.
#pragma once

constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;

// Whether the byte after a line's CR is part of the same line end.
constexpr bool BelongsToLineEnd(unsigned char after_cr) { return after_cr == kLf; }

// Whether a byte ends a line of the settings file: a CR (with its LF, if one
// follows), or an LF alone, as Unix editors and here-documents write them.
constexpr bool EndsSettingsLine(unsigned char byte) { return byte == kCr || byte == kLf; }
