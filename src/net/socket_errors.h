// The words for a socket layer error code.
#pragma once

#include <cstdint>

#include "text/short_text.h"

// The table's text for the code; the empty text for a code without one.
ShortText SocketErrorText(std::int32_t code);

// The platform's lookup: copies the code's text, zero-terminated and cut to
// the buffer, into `buffer`; writes nothing when the code has no text.
void LoadErrorText(std::int32_t code, char* buffer, int size);
