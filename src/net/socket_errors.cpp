#include "net/socket_errors.h"

#include "net/socket_error_lookup.h"

ShortText SocketErrorText(std::int32_t code) {
  char buffer[1024];
  buffer[0] = '\0';
  LoadErrorText(code, buffer, sizeof buffer);
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer);
  return ToShortText(std::string_view(buffer, static_cast<std::size_t>(ZeroTerminatedLength(bytes))));
}
