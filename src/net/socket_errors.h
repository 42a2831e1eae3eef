// The words for a socket layer error code.
#pragma once

#include <cstdint>

#include "text/short_text.h"

// The table's text for the code; the empty text for a code without one.
ShortText SocketErrorText(std::int32_t code);

