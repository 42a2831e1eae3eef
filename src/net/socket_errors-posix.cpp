// The same texts that the Windows build carries as a string table, compiled in.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "net/socket_errors.h"

namespace {

struct ErrorText {
  std::int32_t code;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
#define SOCKET_ERROR_TEXT(code, text) {code, text},
#include "socket_errors.def"
#undef SOCKET_ERROR_TEXT
};

}  // namespace

void LoadErrorText(std::int32_t code, char* buffer, int size) {
  const auto* entry = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                   [code](const ErrorText& e) { return e.code == code; });
  if (entry == std::end(kErrorTexts) || size <= 0) return;
  const std::size_t length = std::min(std::strlen(entry->text), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, entry->text, length);
  buffer[length] = '\0';
}
