// The kinds of byte the program's readers tell apart.
#pragma once

constexpr bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

// A blank or a tab: what the readers of settings pass over around a value.
constexpr bool IsBlank(unsigned char byte) { return byte == ' ' || byte == '\t'; }
