/*
 * Looks up the override anew on each call, falling back to the system's clock.
 */
#include "schedule/wall_clock.h"

#include <cstdlib>
#include <string_view>

#include "system/clock.h"
#include "text/text_number.h"

std::int64_t WallClockSeconds() {
  const char* set = std::getenv("QUORVAL_TEST_CLOCK");
  // A variable set but empty counts as unset.
  if (set == nullptr || *set == '\0') return SystemWallClockSeconds();
  return static_cast<std::int64_t>(ReadDecimalDigits(set, 999999999999999999).value);
}
