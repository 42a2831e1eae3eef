// Texts as numbers and numbers as texts.
#pragma once

#include <cstdint>

#include "text/short_text.h"

// Blanks in front, one optional sign, then decimal digits, or '$' and
// hexadecimal digits, and nothing after them; 0 for every text that is no
// number, or whose value needs more than 32 bits.
std::int32_t TextToInt(const ShortText& text);

// Plain decimal: a minus sign for a negative value, no leading zeros.
ShortText IntToText(std::int32_t value);
