// The wall clock as a scheduled run reads it.
#pragma once

#include <cstdint>

// In whole seconds since 1970-01-01 00:00:00 UTC: the times a scheduled run
// keeps and shows. QUORVAL_TEST_CLOCK=SECONDS in the environment sets it, so
// that the end-to-end suite can run the program under a clock that is wrong
// (a router's that boots in 1970), as no test can set the machine's; its
// digits are read up to the first other byte, and a number past 18 digits
// stops growing.
std::int64_t WallClockSeconds();
