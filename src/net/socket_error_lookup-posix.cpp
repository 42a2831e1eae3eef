// The same texts that the Windows build carries as a string table, compiled in.
// They stand in one array of bytes, each text behind the one before and its
// zero byte, beside an array of their codes: a table of pointers would need a
// relocation for each text at every start of a position-independent program.
#include <cstring>

#include "net/socket_error_lookup.h"

namespace {

constexpr char kErrorTexts[] =
#define SOCKET_ERROR_TEXT(code, text) text "\0"
#include "socket_errors.def"
#undef SOCKET_ERROR_TEXT
    ;

constexpr std::int32_t kErrorCodes[] = {
#define SOCKET_ERROR_TEXT(code, text) code,
#include "socket_errors.def"
#undef SOCKET_ERROR_TEXT
};

}  // namespace

void LoadErrorText(std::int32_t code, char* buffer, int size) {
  if (size <= 0) return;
  const char* text = kErrorTexts;
  for (const std::int32_t known : kErrorCodes) {
    if (known == code) {
      const std::size_t length = std::strlen(text);
      const std::size_t kept =
          length < static_cast<std::size_t>(size - 1) ? length : static_cast<std::size_t>(size - 1);
      std::memcpy(buffer, text, kept);
      buffer[kept] = '\0';
      return;
    }
    text += std::strlen(text) + 1;
  }
}
