// The period of quorval-repeat's runs, from QUORVAL_INTERVAL: whole seconds,
// at least a minute (a run every few seconds asks the service and any echo
// service far more often than an address changes) and at most a day (the
// runs' own rules refresh an unchanged address every 28 days, and a longer
// period would let a change wait for days).
#pragma once

#include <string_view>

constexpr long kShortestPeriod = 60;
constexpr long kLongestPeriod = 86400;

// kEmpty: set but empty, as compose writes an unset ${QUORVAL_INTERVAL}.
enum class PeriodReading { kSeconds, kEmpty, kNoNumber, kTooShort, kTooLong };

// The reading of the text, with the seconds when it is kSeconds: decimal
// digits alone, no sign, no blank, no unit.
PeriodReading ReadPeriod(std::string_view text, long& seconds);
