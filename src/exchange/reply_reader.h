// The captured reply as lines, and its HTTP status.
#pragma once

#include <cstdint>

#include "text/short_text.h"

// The most lines one reading takes from the capture: the header lines after
// the status line, and the body lines that the title scan reads.
constexpr int kMostReplyLines = 201;

// The line under construction; the title scan keeps its work text here, so
// what it leaves stands in front of the next line.
extern ShortText PendingLine;

// The next line of the capture without its line end, with PendingLine in front;
// the empty text at the end of the capture.
ShortText ReadReplyLine();

// The number at positions 10 to 12 of the status line, 0 when there is none;
// consumes the header block up to its empty line (at most kMostReplyLines lines).
std::int32_t ReadStatusCode();
