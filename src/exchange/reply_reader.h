// Every captured answer as lines, and its HTTP status: the update's reply,
// the address echo's and the health check's.
#pragma once

#include <cstdint>

#include "exchange/exchange.h"
#include "text/line_end.h"
#include "text/short_text.h"

// The most lines one reading takes from the capture: the header lines after
// the status line, and the body lines that the title scan reads.
constexpr int kMostReplyLines = 201;

// The status of an answer that is what was asked for.
inline constexpr std::int32_t kHttpOk = 200;

// The next line of the capture without its line end, with PendingLine in
// front; the empty text at the end of the capture. The update's reply ends its
// lines at CR alone; the other services' answers at an LF alone too.
ShortText ReadReplyLine(Exchange& exchange, LineEnds ends = LineEnds::kAtCr);

// The number at positions 10 to 12 of the status line, 0 when there is none;
// consumes the header block up to its empty line (at most kMostReplyLines
// lines), so that the body is what stays unread.
std::int32_t ReadStatusCode(Exchange& exchange, LineEnds ends = LineEnds::kAtCr);
