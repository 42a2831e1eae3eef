// Texts as numbers and numbers as texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/short_text.h"

// Blanks in front, one optional sign, then decimal digits, or '$' and
// hexadecimal digits, and nothing after them; 0 for every text that is no
// number, or whose value needs more than 32 bits.
std::int32_t TextToInt(const ShortText& text);

// The decimal digits at the front of a text read as one number: how many
// there are (0 for none), and whether the value stays within `most`. Each
// reader of numbers keeps its own rules around it: TextToInt's blanks, sign
// and '$', the state file's strict form, the journal's two numbers.
struct DecimalDigits {
  std::size_t count = 0;
  bool fits = true;
  std::uint64_t value = 0;
};
DecimalDigits ReadDecimalDigits(std::string_view text, std::uint64_t most);

// Plain decimal: a minus sign for a negative value, no leading zeros.
ShortText IntToText(std::int32_t value);
