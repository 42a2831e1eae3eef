// The program's whole control flow: one straight pass from the banner to "Done.".
#pragma once

#include <cstdint>

#include "text/short_text.h"

extern ShortText LocalAddressText;
extern std::int32_t StatusCode;

// The exit status of the complete run (run_end.h).
int UpdateRun();
