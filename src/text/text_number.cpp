// The number conversions. TextToInt reads the settings file's address index
// and the service's status and return code: blanks in front, one sign, '$' for
// hexadecimal, and nothing after the digits.
#include "text/text_number.h"

#include <cstdint>

#include "text/byte_kinds.h"
#include "text/byte_view.h"

namespace {

int HexDigit(unsigned char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

// Reads hexadecimal digits from `at`; false when a digit would need more than 32 bits.
bool ReadHex(std::string_view text, std::size_t& at, std::uint32_t& value) {
  for (; at < text.size(); ++at) {
    const int digit = HexDigit(static_cast<unsigned char>(text[at]));
    if (digit < 0) break;
    if (value >= 0x10000000U) return false;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return true;
}

bool ReadDecimal(std::string_view text, std::size_t& at, std::uint32_t& value) {
  const DecimalDigits digits = ReadDecimalDigits(From(text, at), 2147483647);
  at += digits.count;
  value = static_cast<std::uint32_t>(digits.value);
  return digits.fits;
}

}  // namespace

DecimalDigits ReadDecimalDigits(std::string_view text, std::uint64_t most) {
  DecimalDigits digits;
  for (; digits.count < text.size() && IsDigit(static_cast<unsigned char>(text[digits.count])); ++digits.count) {
    const auto digit = static_cast<std::uint64_t>(text[digits.count] - '0');
    if (digits.value > (most - digit) / 10) {
      digits.fits = false;
      break;
    }
    digits.value = digits.value * 10 + digit;
  }
  return digits;
}

std::int32_t TextToInt(const ShortText& text) {
  const std::string_view view = text.View();
  std::size_t at = view.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;
  bool negative = false;
  if (view[at] == '+' || view[at] == '-') {
    negative = view[at] == '-';
    if (++at == view.size()) return 0;
  }
  std::uint32_t value = 0;
  bool in_range = false;
  if (view[at] == '$') {
    if (++at == view.size()) return 0;
    in_range = ReadHex(view, at, value);
  } else {
    in_range = ReadDecimal(view, at, value);
  }
  if (!in_range || at != view.size()) return 0;
  // Negation modulo 2^32, as the hexadecimal form needs ('-$FFFFFFFF' is 1).
  if (negative) value = 0U - value;
  return static_cast<std::int32_t>(value);
}

ShortText IntToText(std::int32_t value) {
  char digits[12];
  int at = sizeof digits;
  std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
  do {
    digits[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (value < 0) digits[--at] = '-';
  return ShortText(std::string_view(digits + at, sizeof digits - at));
}
