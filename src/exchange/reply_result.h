// The service's return code: the text that the closing tag "</TITLE>" ends.
#pragma once

#include <cstdint>
#include <string_view>

#include "exchange/exchange.h"
#include "text/short_text.h"

// Scans the body from where the status reading stopped; empty when no title
// is found within kMostReplyLines lines.
ShortText FindReplyTitle(Exchange& exchange);

struct ReplyResult {
  std::int32_t return_code;  // the title read as a number; 0 when it is none
  ShortText message;
  bool updated;  // the service registered the address: codes 1015 and 1017
};

// The title's return code, and its message or, for a code the table does not
// know, a message that shows the title.
ReplyResult ReturnCodeMessage(const ShortText& title);

// The service's words for a return code, as its table gives them; empty for
// a code it does not know.
std::string_view ReturnCodeWords(std::int32_t code);
