// The service's return code: the text that the closing tag "</TITLE>" ends.
#pragma once

#include "text/short_text.h"

// Scans the body from where the status reading stopped; empty when no title
// is found within 201 lines.
ShortText FindReplyTitle();

// The message for the title's return code, or a message that shows the title.
// Stores the code in StatusCode.
ShortText ReturnCodeMessage(const ShortText& title);
