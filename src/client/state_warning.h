// A scheduled run whose memory could not be kept still reports as usual; one
// line on standard error says so, since the next run will then send again.
#pragma once

#include "schedule/state_folder.h"

void ReportStateNotKept(const StateFault& fault);
