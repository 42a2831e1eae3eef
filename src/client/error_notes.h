// Lines on standard error: what the user should know though the report stays
// as it is, one line each, never with the password.
#pragma once

#include "schedule/state_folder.h"
#include "text/short_text.h"

// A scheduled run whose memory could not be kept: the next run sends again.
void ReportStateNotKept(const StateFault& fault);

// An address about to be sent that nobody on the internet can reach.
void ReportPrivateAddress(const ShortText& address_text);
