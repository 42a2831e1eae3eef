// The times a scheduled run keeps and shows: whole seconds of the wall clock
// since 1970-01-01 00:00:00 UTC. Whole numbers only: the program takes no
// floating point anywhere (router processors often have none).
#pragma once

#include <cstdint>

#include "text/short_text.h"

using UtcSeconds = std::int64_t;

constexpr UtcSeconds kMinute = 60;
constexpr UtcSeconds kHour = 60 * kMinute;
constexpr UtcSeconds kDay = 24 * kHour;

// "2026-12-23 20:41:07 UTC". Times before 1970 show as 1970-01-01 00:00:00,
// years past 9999 by their last four digits.
ShortText UtcText(UtcSeconds seconds);
