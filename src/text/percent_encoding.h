// Bytes written as '%' and two upper-case hexadecimal digits where they may
// not stand as they are. Each text the program writes has its own rule.
#pragma once

#include <cstddef>
#include <string_view>

enum class PercentRule : unsigned char {
  kUnreserved,      // A-Z a-z 0-9 - . _ ~ stand: the update request's values
  kVisible,         // the bytes 33 to 126 stand: the echo's and the health check's path and host
  kVisibleButPercent,  // 33 to 126 but '%' stand, so that each byte has one way only: the state file
};

constexpr bool StandsAsItIs(unsigned char byte, PercentRule rule) {
  if (rule == PercentRule::kUnreserved) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
  }
  return byte > 32 && byte < 127 && (rule == PercentRule::kVisible || byte != '%');
}

// Writes the value to `out`, which holds three times its bytes, and returns
// the bytes written.
std::size_t PercentEncode(std::string_view value, PercentRule rule, char* out);

// The value of one upper-case hexadecimal digit as PercentEncode writes it; 16
// for any other byte.
unsigned UpperHexValue(char digit);
