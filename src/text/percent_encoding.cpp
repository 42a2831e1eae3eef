#include "text/percent_encoding.h"

namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";

}  // namespace

std::size_t PercentEncode(std::string_view value, PercentRule rule, char* out) {
  std::size_t length = 0;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (StandsAsItIs(byte, rule)) {
      out[length++] = c;
    } else {
      out[length++] = '%';
      out[length++] = kUpperHex[byte >> 4];
      out[length++] = kUpperHex[byte & 0x0F];
    }
  }
  return length;
}

unsigned UpperHexValue(char digit) {
  unsigned value = 0;
  while (value < 16 && kUpperHex[value] != digit) ++value;
  return value;
}
