// The platform's table of socket error texts (socket_error_lookup-posix.cpp,
// socket_error_lookup-win32.cpp), both from resources/socket_errors.def.
#pragma once

#include <cstdint>

// Copies the code's text, zero-terminated and cut to the buffer, into
// `buffer`; writes nothing when the code has no text.
void LoadErrorText(std::int32_t code, char* buffer, int size);
